#pragma once
// The voice file: for each profile a header line "[name]", its PCS line, then
// pairs of word line and command line. Text in the system code page, CR LF.

#include "profiles/CommandTable.h"

#include <QString>

#include <functional>

using LogLineSink = std::function<void(const QString &)>;

// The longest line a voice file is read with: far longer than any name,
// word or command anyone types, and short enough that the lists show it at
// once (a name of millions of characters takes the window's text layout
// minutes).
inline constexpr qsizetype MaxVoiceFileLine = 65536;

// What a file held that the table cannot take, or takes where nothing shows
// or saves it: the next save drops it.
struct VoiceFileLeftOut {
    int profilesLeftOut = 0;   // profiles past the 1024th, with their words
    int wordsLeftOut = 0;      // words past the 1024th of a loaded profile
    int wordsBeforeHeader = 0; // words ahead of the first header (profile slot 0)
    int unnamedProfiles = 0;   // headers that give an empty name ("[]"): free slots, with their words
    bool any() const { return profilesLeftOut > 0 || wordsLeftOut > 0 || wordsBeforeHeader > 0 || unnamedProfiles > 0; }
};

// Reads voice-file text into the table (which the caller has cleared), logging
// one line per value stored and an empty line at the end.
VoiceFileLeftOut parseVoiceFile(const QString &text, CommandTable &table, const LogLineSink &log);

// The voice-file text of every named profile and word, free slots skipped,
// logging one line per value written and an empty line at the end.
QString writeVoiceFile(const CommandTable &table, const LogLineSink &log);
