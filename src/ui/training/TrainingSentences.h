#pragma once
// The sentences read aloud to train Tellwick to a voice: everyday English with
// the common sounds of the language, sharing no phrase with typical commands.

#include <QStringList>

QStringList trainingSentences();
