#pragma once
// One run of Pradlow: seed the recent list on the first run, then start Tellwick.

#include <QString>

namespace launcher {

// Runs the launcher on programFolder, seeding the folder of the user's files
// (the program folder itself when it can be written, else the per-user folder).
// Returns the message that tells the user Tellwick could not be started, or an empty string when it was started.
// Where there is no display it does nothing but return noDisplayMessage().
QString runLauncher(const QString &programFolder);

// The text shown when Tellwick cannot be started.
QString startFailureMessage(const QString &program, const QString &reason);
QString noDisplayMessage();

} // namespace launcher
