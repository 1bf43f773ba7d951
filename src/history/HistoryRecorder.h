#pragma once
// Turns what Hands Free and Test Word report into the entries of the history
// and, once an entry is final, its line in the daily log, in the order the
// entries came. A recognised phrase waits for the poll, which plays it (or
// never does, when another phrase is recognised first or the mode changes);
// its line is written when that is known.

#include "history/DailyLog.h"
#include "history/UtteranceHistory.h"

#include <deque>
#include <functional>
#include <optional>

class HistoryRecorder {
public:
    // writeLog: appends one line to the daily log.
    HistoryRecorder(UtteranceHistory &history, LogClock clock, std::function<void(const QString &)> writeLog);

    // An utterance that selected nothing: the words it sounded closest to
    // (empty: a sound without words) and what the status line said.
    void refused(const QString &words, const QString &decision);
    // A phrase was recognised and selected; the poll plays the newest one.
    void recognised(const QString &phrase, const QString &decision);
    // The poll starts playing the selected phrase's command ...
    void playing(const QString &command);
    // ... and has played it; decision: what the status line says now (empty: unchanged).
    void sent(const QString &decision);
    // A mode was entered: the phrases were cleared, so what waits is never played.
    void modeEntered();
    // Tellwick ends: every entry is final now and logged, one still playing
    // with the command it was typing.
    void finishAll();
    // Test Word ended: the word, what the status line said, the command typed (if it was).
    void tested(const QString &word, const QString &decision, const std::optional<QString> &sent);

private:
    enum class State { Waiting, Playing, Final };
    struct Pending {
        quint64 number;
        HistoryEntry entry;
        State state;
    };

    void append(HistoryEntry entry, State state);
    void finishWaiting();
    // Logs the final entries at the front, stopping at the first that is not.
    void flush();

    UtteranceHistory &m_history;
    LogClock m_clock;
    std::function<void(const QString &)> m_writeLog;
    std::deque<Pending> m_pending; // entries not logged yet, oldest first
};
