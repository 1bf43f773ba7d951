#pragma once
// Starting Tellwick from the program folder as a process of its own.

#include <QString>

class QProcess;

namespace launcher {

struct StartOutcome {
    bool started = false;
    QString program; // the path that was started, or tried
    QString error;   // readable reason when started is false
};

// Starts programFolder + "/" + the Tellwick program file, detached, with no
// arguments and the program folder as its working folder; does not wait.
StartOutcome startTellwick(const QString &programFolder);

// Platform parts, one source file per platform.
QString tellwickFileName();                     // "Tellwick" or "Tellwick.exe"
void requestMinimizedWindow(QProcess &process); // where the platform allows it
bool desktopAvailable();                        // can Tellwick, or a message box, be shown?

} // namespace launcher
