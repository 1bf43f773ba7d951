/*
 * Condenses a file's contents to a state, a size and a SHA-256 hash, so that two moments can be
 * compared without keeping the bytes.
 */
#include "history/FileStamp.h"

#include "history/TextFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace textfile {

FileStamp FileStamp::of(const QByteArray &bytes)
{
    return {State::Present, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool FileStamp::sameAs(const FileStamp &other) const
{
    // Unknown equals nothing, not even another Unknown, so an unreadable file never passes as
    // unchanged.
    if (state == State::Unknown || other.state == State::Unknown || state != other.state)
        return false;
    return state == State::Missing || (size == other.size && hash == other.hash);
}

FileStamp stampOnDisk(const QString &path)
{
    const ReadResult read = readAll(path);
    if (read.ok)
        return FileStamp::of(read.bytes);
    // exists() follows links, so a dangling link needs the second test to count as Unknown, not
    // Missing.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return FileStamp::missing();
    return {};
}

} // namespace textfile
