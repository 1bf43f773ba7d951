/*
 * Fills an unused data folder with a voice file and a marker, which SeedRecentList, run next by
 * the launcher, consumes. Whether the program folder has the shipped voice file settles two
 * things: where Default.voi is copied from and whether a missing marker is made. The first failure
 * ends the work and comes back as text.
 */
#include "launcher/PerUserFolder.h"

#include "history/DataFolder.h"

#include <QDir>
#include <QFile>

namespace launcher {

namespace {

QString copyFile(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.copy(target))
        return QStringLiteral("could not copy %1 to %2: %3")
            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), file.errorString());
    // A copy of a read-only installed file would be read-only too.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return {};
}

} // namespace

QString prepareDataFolder(const QString &programFolder, const QString &dataFolder)
{
    using namespace datafolder;
    const QDir data(dataFolder);
    // When both folders are the same, this also keeps a file from being copied onto itself: a
    // Default.voi or marker there ends the call.
    if (data.exists(QString::fromLatin1(DefaultVoiceFile)) || data.exists(QString::fromLatin1(FirstRunMarker)) ||
        data.exists(QString::fromLatin1(RecentListFile)))
        return {};
    const QString shipped = filePath(programFolder, ShippedDefaultVoiceFile);
    const bool shipsOwnName = QFile::exists(shipped);
    // Default.voi first: once the marker is there, the seeding names it.
    const QString defaultSource = shipsOwnName ? shipped : filePath(programFolder, DefaultVoiceFile);
    if (QFile::exists(defaultSource)) {
        if (QString failed = copyFile(defaultSource, filePath(dataFolder, DefaultVoiceFile)); !failed.isEmpty())
            return failed;
    }
    const QString marker = filePath(programFolder, FirstRunMarker);
    const QString markerTarget = filePath(dataFolder, FirstRunMarker);
    if (QFile::exists(marker))
        return copyFile(marker, markerTarget);
    if (shipsOwnName) {
        // Opening creates the file empty, which is enough: IsFirstRun opens and removes the marker
        // without reading it.
        QFile made(markerTarget);
        if (!made.open(QIODevice::WriteOnly))
            return QStringLiteral("could not make %1: %2")
                .arg(QDir::toNativeSeparators(markerTarget), made.errorString());
    }
    return {};
}

} // namespace launcher
