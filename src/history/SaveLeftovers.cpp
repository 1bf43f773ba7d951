#include "history/SaveLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace textfile {

QStringList saveLeftoverCandidates(const QString &path)
{
    // A link is replaced where it points (as the safe replace does), so the leftovers stand there.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QFileInfo file(canonical.isEmpty() ? path : canonical);
    const QRegularExpression pattern(
        QStringLiteral("\\A%1\\.[A-Za-z]{6}\\z").arg(QRegularExpression::escape(file.fileName())));
    QStringList found;
    const QDir folder = file.absoluteDir();
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !entry.isFile() || !pattern.match(entry.fileName()).hasMatch())
            continue;
        found.append(entry.absoluteFilePath());
    }
    return found;
}

} // namespace textfile
