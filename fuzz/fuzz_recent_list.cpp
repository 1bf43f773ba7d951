// Any bytes as Recent.dat: loading and pruning must never crash.
#include "history/RecentList.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Kept for the whole process, so later runs reuse one directory and Truncate clears the
    // previous input.
    static QTemporaryDir dir;
    const QString path = dir.filePath("Recent.dat");
    {
        // Closed when this block ends, which flushes the buffered bytes before load() is given the
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    RecentList list;
    list.load(path);
    list.prune([](const QString &entry) { return entry.size() % 2 == 0; });
    list.add(QStringLiteral("/x.voi"));
    list.dropFirst();
    return 0;
}
