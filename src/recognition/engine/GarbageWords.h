#pragma once
// Common English words that the grammar's garbage branch is made of: ordinary
// speech finds a path through them instead of being forced onto a phrase.

#include <QStringList>

QStringList garbageWords();
