#pragma once
// How the text of a phrase becomes the words the recogniser listens for.

#include <QString>
#include <QStringList>

// The spoken words of a phrase: lower case, with punctuation and symbols acting
// as separators ("Shields-Up!" gives "shields", "up"); apostrophes inside a
// word stay ("don't"). Empty when the phrase holds nothing to say.
QStringList grammarWords(const QString &phrase);

// The words joined by single spaces: the form a hypothesis is compared in.
QString grammarKey(const QString &phrase);

// The words of a recogniser's hypothesis that a phrase can hold, joined by
// single spaces: the recogniser's own pseudo-words (its garbage loop's, which
// hold characters no phrase word has) are left out.
QString spokenWords(const QString &hypothesis);
