#include "history/DataFolder.h"

#include "history/FileAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace datafolder {

QString filePath(const QString &folder, const char *name)
{
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

bool canWriteIn(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Qt replaces the six X's with characters that make the name unique, so an existing file is
    // not touched.
    QTemporaryFile probe(folder + QStringLiteral("/.tellwick-write-test-XXXXXX"));
    return probe.open(); // removed again when probe goes
}

DataFolder resolve(const QString &programFolder)
{
    DataFolder result;
    result.perUserPath = perUserFolder();
    if (!QFileInfo::exists(filePath(programFolder, UninstallerFile)) && canWriteIn(programFolder)) {
        result.path = programFolder;
        return result;
    }
    if (QDir().mkpath(result.perUserPath) && canWriteIn(result.perUserPath)) {
        fileaccess::makeFolderPrivate(result.perUserPath); // the user's commands, and what they said
        result.path = result.perUserPath;
        result.perUser = true;
    }
    return result;
}

QString noWritableFolderMessage(const DataFolder &folder, const QString &programFolder)
{
    return QStringLiteral("Tellwick cannot keep your files: neither its program folder \"%1\" nor your own folder "
                          "\"%2\" can be written. Voice files, the list of recent files and the logs cannot be "
                          "saved until one of them can.")
        .arg(QDir::toNativeSeparators(programFolder), QDir::toNativeSeparators(folder.perUserPath));
}

} // namespace datafolder
