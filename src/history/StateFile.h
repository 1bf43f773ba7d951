#pragma once
// The small files in which Tellwick keeps its state (Recent.dat, Programs.dat,
// Listening Key.dat, Microphone.dat): read in one pass, with limits that no
// file Tellwick writes comes near, so that a damaged or foreign file can never
// hold up the start. Text as another editor may save it: a byte-order mark or
// UTF-8 is read as such (textfile::decodeText), and a line ends at CR LF, CR
// or LF.

#include <QString>
#include <QStringList>

namespace statefile {

struct Limits {
    int maxLines;
    int maxLineLength = 4096; // characters: the longest path the platforms take
    qint64 maxBytes = 1024 * 1024;
};

struct Lines {
    enum class Status { Read, Missing, Unreadable, OverLimits };
    Status status = Status::Missing;
    QStringList lines;
    QString error; // for a person: why the file was not read
    bool ok() const { return status == Status::Read; }
};

// The lines of the file, empty lines included. A file over the limits is not
// read at all (status OverLimits, and error says which limit).
Lines readLines(const QString &path, const Limits &limits);

// The lines of text, ended at CR LF, CR or LF; the text after the last line
// end is a line when it is not empty. One pass over the text.
QStringList splitAnyLineEnds(const QString &text);

// The one message for a state file that was not read because it is over its limits.
QString overLimitsMessage(const QString &path, const QString &error);

} // namespace statefile
