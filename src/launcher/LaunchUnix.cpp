#include "launcher/StartTellwick.h"

#include <QtGlobal>

namespace launcher {

QString tellwickFileName()
{
    return QStringLiteral("Tellwick");
}

// X11 and Wayland give a launcher no say over the first state of another
// program's window; Tellwick shows itself as it starts.
void requestMinimizedWindow(QProcess &) {}

// Without a display Tellwick cannot start, and creating the GUI application
// would abort the launcher before it could report anything. A platform chosen
// by name (offscreen, ...) needs no display server.
bool desktopAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace launcher
