// Any bytes as a voice file: the reader must neither crash nor read outside the
// table, and what it loaded must save and load back to the same table.
#include "history/TextDecoding.h"
#include "profiles/VoiceFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static CommandTable table; // large enough to be worth keeping between runs
    table.clear();
    const auto ignore = [](const QString &) {};
    parseVoiceFile(textfile::decodeText(bytes).text, table, ignore);
    const QString saved = writeVoiceFile(table, ignore);

    static CommandTable again;
    again.clear();
    parseVoiceFile(saved, again, ignore);
    if (writeVoiceFile(again, ignore) != saved)
        std::abort(); // saving what was loaded must be stable
    return 0;
}
