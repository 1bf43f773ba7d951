/*
 * Turns voice-file text into command table slots and back. Reading takes the lines in pairs, a
 * header or word and then its value, and moves two cursors: a header goes on to the next profile
 * and sets the word cursor back to zero, a word goes one slot on. Writing visits the slots in
 * ascending order and skips unnamed ones, so gaps in the table are closed when the text is read
 * again.
 */
#include "profiles/VoiceFile.h"

#include "history/TextFile.h"

#include <memory>

namespace {

QString recordedLine(int a, int w, const char *field, const QString &value)
{
    // Field and value go in with one call, so a value that itself holds text like %1 is not taken
    // for a placeholder.
    return QStringLiteral("AppWord(%1, %2).%3 Recorded as: \"%4\"").arg(a).arg(w).arg(QLatin1String(field), value);
}

QString savedLine(int p, int w, const char *field, const QString &value)
{
    return QStringLiteral("Saved Line AppWord(%1, %2).%3 = %4").arg(p).arg(w).arg(QLatin1String(field), value);
}

} // namespace

VoiceFileLeftOut parseVoiceFile(const QString &text, CommandTable &table, const LogLineSink &log)
{
    textfile::LineReader lines(text);
    VoiceFileLeftOut leftOut;
    int appCursor = 0;
    int wordCursor = 0;
    // The line after a header or a word is its value, whatever it holds; a
    // file that ends there gives an empty value.
    auto nextValue = [&]() { return lines.next(); };

    while (!lines.atEnd()) {
        const QString line = lines.next();
        // Blank lines are skipped only here, where a header or word is due; in the value's place a
        // blank line is an empty value.
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            ++appCursor;
            wordCursor = 0;
            // Taken before the limit is checked: otherwise the value of a profile left out would
            // be read as a word.
            const QString pcs = nextValue();
            if (appCursor > CommandTable::MaxSlot) {
                ++leftOut.profilesLeftOut;
                continue;
            }
            AppWordEntry &header = table.entry(appCursor, 0);
            // For "[Editor]", 8 characters, this is mid(1, 6): "Editor".
            header.ObName = line.mid(1, line.size() - 2);
            if (header.ObName.isEmpty())
                ++leftOut.unnamedProfiles;
            log(recordedLine(appCursor, 0, "ObName", header.ObName));
            header.Command = pcs;
            log(recordedLine(appCursor, 0, "Command", pcs));
        } else {
            ++wordCursor;
            const QString command = nextValue();
            if (appCursor > CommandTable::MaxSlot) {
                continue; // a word of a profile that was left out
            }
            if (appCursor == 0)
                ++leftOut.wordsBeforeHeader; // slot 0 keeps them where nothing shows them
            else if (wordCursor > CommandTable::MaxSlot)
                ++leftOut.wordsLeftOut;
            if (wordCursor > CommandTable::MaxSlot)
                continue;
            AppWordEntry &word = table.entry(appCursor, wordCursor);
            word.ObName = line;
            log(recordedLine(appCursor, wordCursor, "ObName", line));
            word.Command = command;
            log(recordedLine(appCursor, wordCursor, "Command", command));
        }
    }
    log(QString());
    return leftOut;
}

QString writeVoiceFile(const CommandTable &table, const LogLineSink &log)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (int p = 1; p <= CommandTable::MaxSlot; ++p) {
        const AppWordEntry &header = table.at(p, 0);
        if (header.ObName.isEmpty())
            continue;
        const QString headerLine = QLatin1Char('[') + header.ObName + QLatin1Char(']');
        text += headerLine + crlf + header.Command + crlf;
        log(savedLine(p, 0, "ObName", headerLine));
        const int last = table.lastWrittenWordSlot(p);
        for (int w = 1; w <= last; ++w) {
            const AppWordEntry &word = table.at(p, w);
            // Named words in slots 1 and 3 are written one after the other and come back in slots
            // 1 and 2.
            if (word.ObName.isEmpty())
                continue;
            text += word.ObName + crlf;
            log(savedLine(p, w, "ObName", word.ObName));
            // An empty command still gets its line, which keeps the pairs in step for the reader.
            text += word.Command + crlf;
            log(savedLine(p, w, "Command", word.Command));
        }
    }
    log(QString());
    return text;
}
