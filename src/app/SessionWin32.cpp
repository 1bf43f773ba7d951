// The session on Windows: the user and the logon session (a second user, or
// the same user on a remote desktop, runs a Tellwick of their own).
#include "app/SingleInstance.h"

#include <windows.h>

QString sessionSocketName()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    wchar_t user[256];
    DWORD size = 256;
    const QString userName = GetUserNameW(user, &size) ? QString::fromWCharArray(user) : QString();
    return QStringLiteral("Tellwick-%1-%2").arg(userName).arg(session);
}

// Windows gives the foreground only to the program the user just started,
// which is this one; it passes that on to the running Tellwick.
void allowOtherToComeForward()
{
    AllowSetForegroundWindow(ASFW_ANY);
}
