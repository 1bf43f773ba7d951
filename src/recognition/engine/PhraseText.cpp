/*
 * Cuts text into lower-case words of letters, digits and inner apostrophes, and uses the same
 * cutting to filter hypotheses.
 */
#include "recognition/engine/PhraseText.h"

QStringList grammarWords(const QString &phrase)
{
    QStringList words;
    QString current;
    const QString text = phrase.toLower();
    auto flush = [&] {
        // A closing quote looks like an apostrophe: "players'" becomes "players".
        while (current.endsWith(QLatin1Char('\'')))
            current.chop(1);
        if (!current.isEmpty())
            words.append(current);
        current.clear();
    };
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            current.append(c);
        else if ((c == QLatin1Char('\'') || c == QChar(0x2019)) && !current.isEmpty())
            current.append(QLatin1Char('\''));
        else
            flush();
    }
    flush();
    return words;
}

QString grammarKey(const QString &phrase)
{
    return grammarWords(phrase).join(QLatin1Char(' '));
}

QString spokenWords(const QString &hypothesis)
{
    QStringList kept;
    // A word stays only if grammarWords() gives it back unchanged: "<sil>" comes back as "sil" and
    // is dropped.
    for (const QString &word : hypothesis.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (grammarWords(word) == QStringList{word})
            kept.append(word);
    return kept.join(QLatin1Char(' '));
}
