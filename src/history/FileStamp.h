#pragma once
// What a file held when the program last read or wrote it, to tell later
// whether another program has changed it since.

#include <QByteArray>
#include <QString>

namespace textfile {

struct FileStamp {
    enum class State { Unknown, Missing, Present };
    State state = State::Unknown;
    qint64 size = 0;
    QByteArray hash; // SHA-256 of the bytes

    static FileStamp of(const QByteArray &bytes);
    static FileStamp missing() { return {State::Missing, 0, {}}; }

    // Two known stamps of the same contents, or of a file that is missing both
    // times. A new modification time alone changes nothing that a save loses.
    bool sameAs(const FileStamp &other) const;
};

// The stamp of the file at path as it is now: Unknown when it exists but
// cannot be read.
FileStamp stampOnDisk(const QString &path);

} // namespace textfile
