/*
 * Makes and recognises the temporary names that replaceFile writes under. Both directions use
 * Marker and RandomLength, so the two must change together. A name cannot tell an abandoned file
 * from one that another save is still writing, so replaceFile deletes what saveLeftovers finds
 * only while it holds the folder lock.
 */
#include "history/SaveLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace textfile {
namespace {

const QLatin1String Marker(".tellwick-save-");
constexpr int RandomLength = 6;

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

QString saveTarget(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isSymLink())
        return path;
    // Empty when the link points at nothing; the link's own destination is used then, so the save
    // creates that file and keeps the link.
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.symLinkTarget() : canonical;
}

QString saveTemporaryName(const QString &target)
{
    static const char Chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < RandomLength; ++i)
        random += QLatin1Char(Chars[QRandomGenerator::global()->bounded(int(sizeof Chars - 1))]);
    const QFileInfo file(target);
    return file.absoluteDir().filePath(QLatin1Char('.') + file.fileName() + Marker + random);
}

bool isSaveLeftoverName(const QString &target, const QString &name)
{
    const QString prefix = QLatin1Char('.') + QFileInfo(target).fileName() + Marker;
    // For a.txt the prefix has 21 characters, so only a name of 27 can pass.
    if (name.size() != prefix.size() + RandomLength || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!isLetterOrDigit(name[i]))
            return false;
    return true;
}

QStringList saveLeftovers(const QString &target)
{
    QStringList found;
    const QDir folder = QFileInfo(target).absoluteDir();
    // Hidden is needed because the names begin with a dot.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !entry.isFile() || !isSaveLeftoverName(target, entry.fileName()))
            continue;
        found.append(entry.absoluteFilePath());
    }
    return found;
}

} // namespace textfile
