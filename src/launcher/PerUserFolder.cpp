#include "launcher/PerUserFolder.h"

#include <QDir>
#include <QFile>

namespace launcher {

namespace {

const QString DefaultVoi = QStringLiteral("Default.voi");
const QString Marker = QStringLiteral("First Run.dat");
const QString Recent = QStringLiteral("Recent.dat");

} // namespace

QString preparePerUserFolder(const QString &programFolder, const QString &userFolder)
{
    const QDir user(userFolder);
    if (user.exists(DefaultVoi) || user.exists(Marker) || user.exists(Recent))
        return {};
    // Default.voi first: once the marker is there, the seeding names it.
    for (const QString &name : {DefaultVoi, Marker}) {
        const QString source = programFolder + QLatin1Char('/') + name;
        if (!QFile::exists(source))
            continue;
        QFile file(source);
        const QString target = user.filePath(name);
        if (!file.copy(target))
            return QStringLiteral("could not copy %1 to %2: %3")
                .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), file.errorString());
        // A copy of a read-only installed file would be read-only too.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return {};
}

} // namespace launcher
