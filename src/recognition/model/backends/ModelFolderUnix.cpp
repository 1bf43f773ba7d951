#include "recognition/model/ModelFolder.h"

#include <QFileInfo>

#include <unistd.h>

// Debian's pocketsphinx-en-us package.
QString defaultModelDirectory()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us");
}

const char *discardedLogFile()
{
    return "/dev/null";
}

// The session's runtime folder, when it is a folder of this user's alone.
QString privateScratchFolder()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(dir);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (dir.isEmpty() || !info.isAbsolute() || !info.isDir() || info.isSymLink() || info.ownerId() != getuid() ||
        (info.permissions() & others) != 0)
        return {};
    return dir;
}
