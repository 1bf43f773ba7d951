// The session on Linux: the user and the display the window is shown on. The
// socket lives in the user's runtime folder when there is one.
#include "app/SingleInstance.h"

#include <QDir>
#include <QRegularExpression>

#include <unistd.h>

QString sessionSocketName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tellwick-%1-%2").arg(getuid()).arg(display));
}

// X11 and Wayland let the running Tellwick raise its own window.
void allowOtherToComeForward() {}
