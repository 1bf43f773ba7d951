#include "launcher/Launcher.h"

#include "history/DataFolder.h"
#include "launcher/FirstRun.h"
#include "launcher/PerUserFolder.h"
#include "launcher/StartTellwick.h"

#include <cstdio>

namespace launcher {

QString startFailureMessage(const QString &program, const QString &reason)
{
    return QStringLiteral("Pradlow could not start Tellwick.\n\nProgram: %1\n%2").arg(program, reason);
}

QString noDisplayMessage()
{
    return QStringLiteral("Pradlow: no display was found, so Tellwick cannot be started. "
                          "Start Pradlow from a desktop session.");
}

QString runLauncher(const QString &programFolder)
{
    // Without a display Tellwick could not start; the first run is kept for a
    // start that can show it, so that run changes nothing.
    if (!desktopAvailable())
        return noDisplayMessage();
    // The user's files live where they can be written; with no such folder
    // nothing is seeded, and Tellwick tells the user at its start.
    const datafolder::DataFolder data = datafolder::resolve(programFolder);
    if (!data.path.isEmpty()) {
        const QString failed = prepareDataFolder(programFolder, data.path);
        if (!failed.isEmpty())
            std::fprintf(stderr, "Pradlow: %s\n", qUtf8Printable(failed));
    }
    if (!data.path.isEmpty()) {
        const SeedOutcome seed = SeedRecentList(data.path);
        if (seed.result == SeedResult::WriteFailed) {
            // The marker is gone already; Tellwick starts with an empty list instead.
            std::fprintf(stderr, "Pradlow: could not write %s: %s\n", datafolder::RecentListFile,
                         qUtf8Printable(seed.error));
        }
    }

    const StartOutcome start = startTellwick(programFolder);
    if (start.started)
        return {};
    return startFailureMessage(start.program, start.error);
}

} // namespace launcher
