/*
 * Windows parts of the launch: the file name to start, the request for a minimized window, and a
 * display check that succeeds unconditionally.
 */
#include "launcher/StartTellwick.h"

#include <QProcess>

#include <windows.h>

namespace launcher {

QString tellwickFileName()
{
    return QStringLiteral("Tellwick.exe");
}

void requestMinimizedWindow(QProcess &process)
{
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        // Windows ignores wShowWindow unless this flag is set.
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
}

bool desktopAvailable()
{
    return true;
}

} // namespace launcher
