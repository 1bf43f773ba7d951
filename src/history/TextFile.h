#pragma once
// 8-bit text files in the system code page, one record a line, lines ended by CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace textfile {

QString decode(const QByteArray &bytes);
// Characters the code page lacks become '?'.
QByteArray encode(const QString &text);
// The first character of text that the code page cannot hold, or a null QChar.
QChar firstUnencodable(const QString &text);
// Whether c has a byte in the code page.
bool isEncodable(QChar c);

// A line ends at CR; an LF right after the CR belongs to that line end. A lone
// LF does not end a line. The text after the last CR is a line when not empty.
QStringList splitLines(const QString &text);

// The length of the longest line of text (lines as splitLines has them), in one pass.
qsizetype longestLine(const QString &text);

// The same lines one at a time, so that a large text is never held twice.
class LineReader {
public:
    explicit LineReader(const QString &text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next line; an empty string at the end.
    QString next();

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

// The most any text file of the program may hold. A full command table of
// 1025 x 1025 entries at Default.voi's average of 17 bytes is 17 MiB; the
// limit is far above that, and keeps a runaway file from exhausting memory.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // for a person: why the file could not be read
};
// Only a regular file of at most MaxFileBytes is read; a pipe, a device or a
// folder is refused at once, with the reason in error.
ReadResult readAll(const QString &path);

// True when the file is a regular file that can be opened for reading (and is
// closed again at once); a pipe or device is never waited on.
bool canOpenForReading(const QString &path);

struct WriteResult {
    bool ok = false;
    QString error;
};

// The lock that saves of one file take turns by: the platform's advisory lock
// of the folder the file is saved in, held while the object lives. A caller
// that checks the file before it saves holds one from the check to the save.
class SaveLock {
public:
    explicit SaveLock(const QString &path);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;
    bool held() const;

private:
    struct Held;
    Held *m_held;
};

// Writes the new contents beside the file under a name of the program's own
// (see SaveLeftovers.h), flushes them to disk and renames them over it in one
// step, so the old file stays whole when anything fails; then syncs the
// folder, so the new name survives a power cut too, and removes what earlier
// saves of the file left behind. Where no new file can be made beside it, or
// the file has more than one name (hard links), the file is written in place
// instead: flushed, synced, read back and compared. A target that exists but
// is not a regular file (a pipe, a device) is refused. The save takes its
// SaveLock unless the caller passes the one it holds.
WriteResult replaceFile(const QString &path, const QByteArray &bytes, const SaveLock *held = nullptr);

// Appends bytes in one open-write-close, whole or not at all: a write that the
// disk cuts short is taken back. A pipe or a device is refused without
// waiting on it. False when the bytes were not appended.
bool appendToFile(const QString &path, const QByteArray &bytes);

} // namespace textfile
