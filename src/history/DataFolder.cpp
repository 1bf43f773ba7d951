/*
 * Picks the folder for the user's files by trying to create a file in each candidate, the program
 * folder first and the per-user one second. The result carries the per-user path in every case, so
 * the message for a failed search can name both folders.
 */
#include "history/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace datafolder {

QString perUserFolder()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base directories say.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg) + QStringLiteral("/tellwick");
    return QDir::cleanPath(QDir::homePath()) + QStringLiteral("/.local/share/tellwick");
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
    if (canWriteIn(programFolder)) {
        result.path = programFolder;
        return result;
    }
    // Reached only when the program folder fails, so no per-user folder is created needlessly;
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(result.perUserPath) && canWriteIn(result.perUserPath)) {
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
