#include "history/TextFile.h"

#include "common/AnsiCodec.h"
#include "history/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

WriteResult replaceFile(const QString &path, const QByteArray &bytes)
{
    WriteResult result;
    // Only a regular file is replaced: the new contents never take the place
    // of a pipe, a device or whatever a link points at that is not a file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        result.error = fileaccess::notRegularError();
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.error = writeError(file);
        file.cancelWriting();
        return result;
    }
    // Qt 6.4's commit() ignores a failure of its own final flush and renames a
    // short file over the old one, so the buffered bytes are flushed here first.
    if (!file.flush()) {
        result.error = writeError(file);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    // The rename is durable only once the folder that holds the name is synced.
    fileaccess::syncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath());
    result.ok = true;
    return result;
}

bool appendToFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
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
