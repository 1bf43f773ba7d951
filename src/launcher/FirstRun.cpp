#include "launcher/FirstRun.h"

#include "history/DataFolder.h"
#include "history/TextFile.h"

#include <QDir>
#include <QFile>

namespace launcher {

bool IsFirstRun(const QString &programFolder)
{
    QFile marker(datafolder::filePath(programFolder, datafolder::FirstRunMarker));
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    marker.close();
    return marker.remove();
}

QByteArray recentListLine(const QString &programFolder)
{
    // In the platform's own spelling: backslashes on Windows, as Tellwick writes its paths.
    return textfile::encode(
               QDir::toNativeSeparators(datafolder::filePath(programFolder, datafolder::DefaultVoiceFile))) +
           "\r\n";
}

SeedOutcome SeedRecentList(const QString &programFolder)
{
    if (!IsFirstRun(programFolder))
        return {SeedResult::LaterRun, {}};

    // A path the code page cannot hold would be written as question marks and
    // name no file; Tellwick then starts with an empty list instead.
    const QString defaultVoi = datafolder::filePath(programFolder, datafolder::DefaultVoiceFile);
    if (const QChar c = textfile::firstUnencodable(defaultVoi); !c.isNull())
        return {SeedResult::WriteFailed,
                QStringLiteral("the character \"%1\" of the path %2 is not in the code page of Recent.dat")
                    .arg(QString(c), QDir::toNativeSeparators(defaultVoi))};
    // Replaced in one step, so that a failed write never leaves a half-written
    // list for Tellwick to read.
    const textfile::WriteResult written = textfile::replaceFile(
        datafolder::filePath(programFolder, datafolder::RecentListFile), recentListLine(programFolder));
    if (!written.ok)
        return {SeedResult::WriteFailed, written.error};
    return {SeedResult::Seeded, {}};
}

} // namespace launcher
