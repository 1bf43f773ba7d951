#include "history/TextFile.h"

#include "common/AnsiCodec.h"
#include "history/FileAccess.h"
#include "history/SaveLeftovers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace textfile {

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(ansi::toWide(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        const auto b = ansi::fromWide(c);
        out[i] = b ? static_cast<char>(*b) : '?';
    }
    return bytes;
}

bool isEncodable(QChar c)
{
    return c.unicode() < 0x80 || ansi::fromWide(c.unicode()).has_value();
}

QChar firstUnencodable(const QString &text)
{
    for (const QChar c : text)
        if (!isEncodable(c))
            return c;
    return QChar();
}

QString LineReader::next()
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return QString();
    const qsizetype start = m_pos;
    const qsizetype cr = m_text.indexOf(u'\r', start);
    if (cr < 0) {
        m_pos = n;
        return m_text.mid(start);
    }
    m_pos = cr + 1;
    if (m_pos < n && m_text[m_pos] == u'\n')
        ++m_pos;
    return m_text.mid(start, cr - start);
}

qsizetype longestLine(const QString &text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r')
            continue;
        longest = std::max(longest, i - start);
        start = i + 1 < n && text[i + 1] == u'\n' ? i + 2 : i + 1;
    }
    return std::max(longest, n - start);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    LineReader reader(text);
    while (!reader.atEnd())
        lines.append(reader.next());
    return lines;
}

ReadResult readAll(const QString &path)
{
    fileaccess::RegularRead read = fileaccess::readRegularFile(path, MaxFileBytes);
    ReadResult result;
    result.ok = read.ok;
    result.bytes = std::move(read.bytes);
    result.error = read.error;
    return result;
}

bool canOpenForReading(const QString &path)
{
    return fileaccess::canOpenRegularFile(path);
}

namespace {

// Qt reports a write that stopped short, with no error from the system, as an
// unknown error; a regular file's write stops short only when the disk (or
// the file size the process may write) has no more room.
QString writeError(const QFileDevice &file)
{
    const QString reason = file.errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return QStringLiteral("No space left on device");
    return reason;
}

} // namespace

struct SaveLock::Held {
    explicit Held(const QString &folder) : lock(folder) {}
    fileaccess::FolderLock lock;
};

SaveLock::SaveLock(const QString &path) : m_held(new Held(QFileInfo(saveTarget(path)).absolutePath())) {}

SaveLock::~SaveLock()
{
    delete m_held;
}

bool SaveLock::held() const
{
    return m_held->lock.held();
}

namespace {

// The bytes now in the file, for the read-back of an in-place write.
bool fileHolds(const QString &path, const QByteArray &bytes)
{
    const ReadResult read = readAll(path);
    return read.ok && read.bytes == bytes;
}

// Writes bytes over the file's own contents, for a file whose folder takes no
// new file or that has more than one name. A write that fails part-way puts
// the old contents back as far as the disk lets it.
WriteResult writeInPlace(const QString &target, const QByteArray &bytes)
{
    WriteResult result;
    const ReadResult old = readAll(target);
    if (!old.ok) {
        result.error = old.error;
        return result;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    const auto writeAll = [&](const QByteArray &data) {
        return file.seek(0) && file.write(data) == data.size() && file.resize(data.size()) &&
               fileaccess::syncFile(file.handle());
    };
    if (!writeAll(bytes)) {
        result.error = writeError(file);
        writeAll(old.bytes);
        return result;
    }
    file.close();
    if (!fileHolds(target, bytes)) {
        result.error = QStringLiteral("The file does not read back as it was written");
        return result;
    }
    result.ok = true;
    return result;
}

// The new contents under a fresh name of the program's own beside target;
// the open file, or a null file when none could be made.
std::unique_ptr<QFile> createTemporary(const QString &target, QString *error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto file = std::make_unique<QFile>(saveTemporaryName(target));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        *error = file->errorString();
        if (!file->exists())
            break; // not a name taken by chance: the folder takes no new file
    }
    return nullptr;
}

} // namespace

WriteResult replaceFile(const QString &path, const QByteArray &bytes, const SaveLock *held)
{
    WriteResult result;
    // Only a regular file is replaced: the new contents never take the place
    // of a pipe, a device or whatever a link points at that is not a file.
    const QFileInfo given(path);
    if (given.exists() && !given.isFile() && !given.isDir()) {
        result.error = fileaccess::notRegularError();
        return result;
    }
    const QString target = saveTarget(path);
    const QFileInfo info(target);
    if (info.isDir()) {
        result.error = QStringLiteral("Is a directory");
        return result;
    }
    std::optional<SaveLock> ownLock;
    if (!held)
        held = &ownLock.emplace(target);
    const bool exists = info.exists();
    if (exists && fileaccess::linkCount(target) > 1)
        return writeInPlace(target, bytes);
    QString error;
    const std::unique_ptr<QFile> file = createTemporary(target, &error);
    if (!file) {
        if (exists)
            return writeInPlace(target, bytes);
        result.error = error;
        return result;
    }
    const auto giveUp = [&](const QString &why) {
        result.error = why;
        file->remove();
        return result;
    };
    if (file->write(bytes) != bytes.size() || !file->flush())
        return giveUp(writeError(*file));
    if (!fileaccess::syncFile(file->handle()))
        return giveUp(writeError(*file));
    // An existing file keeps its permissions; a new one is the user's alone.
    file->setPermissions(exists ? info.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file->close();
    if (const QString why = fileaccess::renameOver(file->fileName(), target); !why.isEmpty())
        return giveUp(why);
    // The rename is durable only once the folder that holds the name is synced.
    fileaccess::syncFolder(info.absolutePath());
    if (held->held())
        for (const QString &leftover : saveLeftovers(target))
            QFile::remove(leftover);
    result.ok = true;
    return result;
}

bool appendToFile(const QString &path, const QByteArray &bytes)
{
    QFile file;
    if (!fileaccess::openRegularForAppend(file, path))
        return false;
    const qint64 before = file.size();
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    // A write cut short (a full disk) is taken back, so that the next append
    // does not continue a broken line; unless another writer appended since.
    if (written > 0 && file.size() == before + written)
        file.resize(before);
    return false;
}

} // namespace textfile
