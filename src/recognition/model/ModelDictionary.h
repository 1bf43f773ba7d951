#pragma once
// The model's pronunciation dictionary, read for the words a grammar needs
// only: the whole dictionary (134,000 words) would cost each decoder tens of
// megabytes.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The pronunciations ("K AH M P Y UW T ER") of each word of words that the
// dictionary file at path holds, its main one first; words it lacks are left out.
QHash<QString, QStringList> dictionaryPronunciations(const QString &path, const QSet<QString> &words);
