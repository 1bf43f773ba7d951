/*
 * Starts the program as a detached process and, when that fails, turns the failure into a reason
 * the user can read.
 */
#include "launcher/StartTellwick.h"

#include <QFileInfo>
#include <QProcess>

namespace launcher {

StartOutcome startTellwick(const QString &programFolder)
{
    StartOutcome outcome;
    outcome.program = programFolder + QLatin1Char('/') + tellwickFileName();

    QProcess process;
    process.setProgram(outcome.program);
    process.setArguments({});
    process.setWorkingDirectory(programFolder);
    // Has to come before startDetached, which uses the settings made so far.
    requestMinimizedWindow(process);
    outcome.started = process.startDetached();
    if (!outcome.started) {
        // A missing or non-executable file gets a plain reason; other failures fall back to Qt's
        // own text.
        const QFileInfo info(outcome.program);
        if (!info.exists())
            outcome.error = QStringLiteral("The file does not exist.");
        else if (info.isDir() || !info.isExecutable())
            outcome.error = QStringLiteral("The file is not a program that can be run.");
        else
            outcome.error = process.errorString();
    }
    return outcome;
}

} // namespace launcher
