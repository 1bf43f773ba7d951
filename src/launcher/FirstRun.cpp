#include "FirstRun.h"

#include "AnsiCodec.h"

#include <QFile>
#include <QSaveFile>

#include <string>

namespace launcher {

bool IsFirstRun(const QString &programFolder)
{
    QFile marker(programFolder + QStringLiteral("/First Run.dat"));
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    marker.close();
    return marker.remove();
}

QByteArray recentListLine(const QString &programFolder)
{
    const QString line = programFolder + QStringLiteral("/Default.voi");
    const std::string bytes = ansi::encode(
        std::u16string_view(reinterpret_cast<const char16_t *>(line.utf16()), line.size()));
    return QByteArray(bytes.data(), qsizetype(bytes.size())) + "\r\n";
}

SeedOutcome SeedRecentList(const QString &programFolder)
{
    if (!IsFirstRun(programFolder))
        return {SeedResult::LaterRun, {}};

    // Written to a temporary file and renamed into place, so that a failed write
    // never leaves a half-written list for Tellwick to read.
    QSaveFile recent(programFolder + QStringLiteral("/Recent.dat"));
    if (!recent.open(QIODevice::WriteOnly))
        return {SeedResult::WriteFailed, recent.errorString()};
    const QByteArray line = recentListLine(programFolder);
    // Qt 6.4's commit() ignores a failure of its own final flush and would put
    // a short file in place, so the bytes are written and flushed here first.
    if (recent.write(line) != line.size() || !recent.flush()) {
        const QString error = recent.errorString();
        recent.cancelWriting();
        return {SeedResult::WriteFailed, error};
    }
    if (!recent.commit())
        return {SeedResult::WriteFailed, recent.errorString()};
    return {SeedResult::Seeded, {}};
}

} // namespace launcher
