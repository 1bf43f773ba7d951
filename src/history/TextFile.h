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

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // for a person: why the file could not be read
};
ReadResult readAll(const QString &path);

// True when the file can be opened for reading (and is closed again at once).
bool canOpenForReading(const QString &path);

struct WriteResult {
    bool ok = false;
    QString error;
};
// Writes the new contents beside the file, flushes them to disk and renames
// them over it in one step, so the old file stays whole when anything fails.
WriteResult replaceFile(const QString &path, const QByteArray &bytes);

// Appends bytes in one open-write-close; false when the file cannot be written.
bool appendToFile(const QString &path, const QByteArray &bytes);

} // namespace textfile
