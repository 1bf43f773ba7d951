#pragma once
// One run of Pradlow: seed the recent list on the first run, then start Tellwick.

#include <QString>

#include <functional>

namespace launcher {

// Receives the message that tells the user Tellwick could not be started.
using FailureReport = std::function<void(const QString &message)>;

// Runs the launcher on programFolder and returns the process exit code:
// 0 when Tellwick was started, 1 when it could not be (after reporting it).
int runLauncher(const QString &programFolder, const FailureReport &reportFailure);

// The text shown when Tellwick cannot be started.
QString startFailureMessage(const QString &program, const QString &reason);

} // namespace launcher
