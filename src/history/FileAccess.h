#pragma once
// The file system calls whose behaviour differs by platform: reading a file
// only when it is a regular one, and making a rename in a folder durable.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace fileaccess {

struct RegularRead {
    bool ok = false;
    QByteArray bytes;
    QString error;         // for a person: why the file could not be read
    bool tooLarge = false; // refused for its size
};

// Reads the whole file when it is a regular file of at most maxBytes. A pipe,
// a device or a folder is refused without waiting on it or reading from it.
RegularRead readRegularFile(const QString &path, qint64 maxBytes);

// True when path is a regular file that can be opened for reading; opens it
// the same way, so a pipe or device never blocks the caller.
bool canOpenRegularFile(const QString &path);

// Flushes the folder's entries (a rename done in it) to the disk; false when
// the folder could not be synced.
bool syncFolder(const QString &folder);

// Opens file (not yet open) at path for appending, creating it when missing,
// only when it is a regular file: a pipe, a device or a folder is refused
// without waiting on it.
bool openRegularForAppend(QFile &file, const QString &path);

// Files and folders the process creates from now on are the user's alone
// (0600 and 0700 on POSIX systems; Windows gives a user's files to that user).
void keepNewFilesPrivate();
// Makes a folder of the user's the user's alone (0700 on POSIX systems).
void makeFolderPrivate(const QString &folder);

// Flushes an open file's data to the disk; false when it could not be synced.
bool syncFile(int fileDescriptor);

// How many names (hard links) the file has; 0 when it cannot be told.
int linkCount(const QString &path);

// Renames from to to in one step, replacing a file that stands at to.
// Empty on success, else why not.
QString renameOver(const QString &from, const QString &to);

// The platform's advisory lock of one folder, held while the object lives:
// the saves of every Tellwick in that folder take turns. It waits for a
// holder to let go.
class FolderLock {
public:
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    // False when the file system offers no lock here; saves go on unlocked.
    bool held() const { return m_held; }

private:
    bool m_held = false;
    void *m_handle = nullptr; // the platform's handle of the lock
    int m_fd = -1;
};

// The reasons both backends give for a refusal.
inline QString notRegularError()
{
    return QStringLiteral("Not a regular file");
}
inline QString tooLargeError(qint64 maxBytes)
{
    return QStringLiteral("The file is larger than %1 MiB").arg(maxBytes / (1024 * 1024));
}

} // namespace fileaccess
