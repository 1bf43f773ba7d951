#pragma once
// The voice file: for each profile a header line "[name]", its PCS line, then
// pairs of word line and command line. Text in the system code page, CR LF.

#include "profiles/CommandTable.h"

#include <QString>

#include <functional>

using LogLineSink = std::function<void(const QString &)>;

// What a file held beyond the table's room: it was not loaded.
struct VoiceFileOverflow {
    int profilesLeftOut = 0; // profiles past the 1024th, with their words
    int wordsLeftOut = 0;    // words past the 1024th of a loaded profile
    bool any() const { return profilesLeftOut > 0 || wordsLeftOut > 0; }
};

// Reads voice-file text into the table (which the caller has cleared), logging
// one line per value stored and an empty line at the end.
VoiceFileOverflow parseVoiceFile(const QString &text, CommandTable &table, const LogLineSink &log);

// The voice-file text of every named profile and word, free slots skipped,
// logging one line per value written and an empty line at the end.
QString writeVoiceFile(const CommandTable &table, const LogLineSink &log);
