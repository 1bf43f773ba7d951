// The per-user folder on Windows: %LOCALAPPDATA%\Tellwick, the folder Windows
// keeps for a program's own files of one user on one computer.
#include "history/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace datafolder {

QString perUserFolder()
{
    // On Windows the generic data location is the user's local application data folder.
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(local) + QStringLiteral("/Tellwick");
}

} // namespace datafolder
