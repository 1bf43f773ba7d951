// Regular files and folder syncs on POSIX systems.
#include "history/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileaccess {
namespace {

// A descriptor that is closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// O_NONBLOCK makes the open of a FIFO without a writer return at once; on a
// regular file the flag changes nothing.
int openWithoutBlocking(const QString &path, int extraFlags = 0)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Empty when the descriptor is a regular file, else why it is refused.
QString notRegularReason(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return qt_error_string(errno);
    if (S_ISDIR(st.st_mode))
        return qt_error_string(EISDIR);
    if (!S_ISREG(st.st_mode))
        return notRegularError();
    return QString();
}

} // namespace

RegularRead readRegularFile(const QString &path, qint64 maxBytes)
{
    RegularRead result;
    const Descriptor fd(openWithoutBlocking(path));
    if (fd.get() < 0) {
        result.error = qt_error_string(errno);
        return result;
    }
    result.error = notRegularReason(fd.get());
    if (!result.error.isEmpty())
        return result;
    // Read up to one byte past the limit: a file that grows while it is read
    // is refused like one that was too large from the start.
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = qt_error_string(errno);
            return result;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > maxBytes) {
            result.error = tooLargeError(maxBytes);
            result.tooLarge = true;
            return result;
        }
        bytes.append(buffer, n);
    }
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

bool canOpenRegularFile(const QString &path)
{
    const Descriptor fd(openWithoutBlocking(path));
    return fd.get() >= 0 && notRegularReason(fd.get()).isEmpty();
}

bool syncFolder(const QString &folder)
{
    const Descriptor fd(openWithoutBlocking(folder, O_DIRECTORY));
    if (fd.get() < 0)
        return false;
    int rc;
    do
        rc = ::fsync(fd.get());
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool openRegularForAppend(QFile &file, const QString &path)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (!notRegularReason(fd).isEmpty() || ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void keepNewFilesPrivate()
{
    ::umask(077);
}

void makeFolderPrivate(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

bool syncFile(int fileDescriptor)
{
    int rc;
    do
        rc = ::fsync(fileDescriptor);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int linkCount(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return int(st.st_nlink);
}

QString renameOver(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return qt_error_string(errno);
    return QString();
}

FolderLock::FolderLock(const QString &folder)
{
    m_fd = openWithoutBlocking(folder, O_DIRECTORY);
    if (m_fd < 0)
        return;
    int rc;
    do
        rc = ::flock(m_fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    m_held = rc == 0;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock too
}

} // namespace fileaccess
