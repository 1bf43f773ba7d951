// Regular files and folder syncs on Windows.
#include "history/FileAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <io.h>

#include <windows.h>

namespace fileaccess {
namespace {

class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_h; }

private:
    HANDLE m_h;
};

// Opening never waits: a pipe without a free instance fails at once, and a
// console or other device is refused by its type before anything is read.
HANDLE openForReading(const QString &path)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    return CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

QString notRegularReason(HANDLE h)
{
    if (GetFileType(h) != FILE_TYPE_DISK)
        return notRegularError();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return qt_error_string(int(GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return QStringLiteral("Is a directory");
    return QString();
}

} // namespace

RegularRead readRegularFile(const QString &path, qint64 maxBytes)
{
    RegularRead result;
    const Handle h(openForReading(path));
    if (h.get() == INVALID_HANDLE_VALUE) {
        result.error = qt_error_string(int(GetLastError()));
        return result;
    }
    result.error = notRegularReason(h.get());
    if (!result.error.isEmpty())
        return result;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr)) {
            result.error = qt_error_string(int(GetLastError()));
            return result;
        }
        if (n == 0)
            break;
        if (bytes.size() + qint64(n) > maxBytes) {
            result.error = tooLargeError(maxBytes);
            result.tooLarge = true;
            return result;
        }
        bytes.append(buffer, qsizetype(n));
    }
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

bool canOpenRegularFile(const QString &path)
{
    const Handle h(openForReading(path));
    return h.get() != INVALID_HANDLE_VALUE && notRegularReason(h.get()).isEmpty();
}

// The rename that replaces a file is recorded by the file system's journal;
// there is no folder handle to flush.
bool syncFolder(const QString &)
{
    return true;
}

// Pipes and devices have names of their own (\\.\pipe\..., CON, NUL): a name in
// a folder that is not a regular file is a folder or a device name.
bool openRegularForAppend(QFile &file, const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void keepNewFilesPrivate() {}

void makeFolderPrivate(const QString &) {}

bool syncFile(int fileDescriptor)
{
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fileDescriptor));
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
}

int linkCount(const QString &path)
{
    const Handle h(openForReading(path));
    BY_HANDLE_FILE_INFORMATION info;
    if (h.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h.get(), &info))
        return 0;
    return int(info.nNumberOfLinks);
}

QString renameOver(const QString &from, const QString &to)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return qt_error_string(int(GetLastError()));
    return QString();
}

// A named mutex of the session, one for each folder (by its full path, in
// lower case as the file system compares names): Tellwicks that save in the
// same folder wait for each other; nothing is written to the folder.
FolderLock::FolderLock(const QString &folder)
{
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(QDir(folder).absolutePath()).toLower().toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex();
    const std::wstring name = (QStringLiteral("Local\\Tellwick save ") + QString::fromLatin1(key)).toStdWString();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return;
    }
    m_handle = mutex;
    m_held = true;
}

FolderLock::~FolderLock()
{
    if (!m_handle)
        return;
    ReleaseMutex(static_cast<HANDLE>(m_handle));
    CloseHandle(static_cast<HANDLE>(m_handle));
}

} // namespace fileaccess
