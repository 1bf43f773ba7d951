#include "recognition/model/ModelFolder.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <iterator>

// The model ships in the program folder, beside Tellwick.exe.
QString defaultModelDirectory()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    const QString program = QString::fromWCharArray(path, int(length));
    return QDir::toNativeSeparators(QFileInfo(program).absolutePath() + QStringLiteral("/model"));
}

const char *discardedLogFile()
{
    return "NUL";
}

// The user's own temporary folder.
QString privateScratchFolder()
{
    return QDir::tempPath();
}
