/*
 * Reads the dictionary once, line by line, and keeps the pronunciations of the wanted words, so
 * memory grows with the request and not with the file.
 */
#include "recognition/model/ModelDictionary.h"

#include <QFile>

QHash<QString, QStringList> dictionaryPronunciations(const QString &path, const QSet<QString> &words)
{
    QHash<QString, QStringList> found;
    QFile file(path);
    if (words.isEmpty() || !file.open(QIODevice::ReadOnly))
        return found;
    // Lines are "word phones" or "word(2) phones" for a further pronunciation.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        QByteArray head = line.left(space);
        // "read(2) R EH D" is filed under "read", after the pronunciations found before it. A
        // parenthesis in first place stays part of the word.
        if (const qsizetype paren = head.indexOf('('); paren > 0)
            head.truncate(paren);
        const QString word = QString::fromUtf8(head);
        if (!words.contains(word))
            continue;
        const QString phones = QString::fromLatin1(line.mid(space + 1)).simplified();
        if (!phones.isEmpty())
            found[word].append(phones);
    }
    return found;
}
