// The shell reports itself whether a program is registered for the document.
#include "ui/help/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
