#include "launcher/Launcher.h"

#include "launcher/FirstRun.h"
#include "launcher/StartTellwick.h"

#include <cstdio>

namespace launcher {

QString startFailureMessage(const QString &program, const QString &reason)
{
    return QStringLiteral("Pradlow could not start Tellwick.\n\nProgram: %1\n%2").arg(program, reason);
}

QString runLauncher(const QString &programFolder)
{
    const SeedOutcome seed = SeedRecentList(programFolder);
    if (seed.result == SeedResult::WriteFailed) {
        // The marker is gone already; Tellwick starts with an empty list instead.
        std::fprintf(stderr, "Pradlow: could not write Recent.dat: %s\n", qUtf8Printable(seed.error));
    }

    const StartOutcome start = startTellwick(programFolder);
    if (start.started)
        return {};
    return startFailureMessage(start.program, start.error);
}

} // namespace launcher
