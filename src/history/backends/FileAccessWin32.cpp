// Regular files and folder syncs on Windows.
#include "history/FileAccess.h"

#include <QDir>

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

} // namespace fileaccess
