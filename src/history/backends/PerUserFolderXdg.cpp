// The per-user folder on Linux: $XDG_DATA_HOME/tellwick, or ~/.local/share/tellwick.
#include "history/DataFolder.h"

#include <QDir>

namespace datafolder {

QString perUserFolder()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base directories say.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg) + QStringLiteral("/tellwick");
    return QDir::cleanPath(QDir::homePath()) + QStringLiteral("/.local/share/tellwick");
}

} // namespace datafolder
