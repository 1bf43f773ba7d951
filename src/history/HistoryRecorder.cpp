#include "history/HistoryRecorder.h"

#include <algorithm>

HistoryRecorder::HistoryRecorder(UtteranceHistory &history, LogClock clock,
                                 std::function<void(const QString &)> writeLog)
    : m_history(history), m_clock(std::move(clock)), m_writeLog(std::move(writeLog))
{
}

void HistoryRecorder::append(HistoryEntry entry, State state)
{
    entry.time = m_clock.now();
    const quint64 number = m_history.add(entry);
    m_pending.push_back({number, std::move(entry), state});
    flush();
}

void HistoryRecorder::refused(const QString &words, const QString &decision)
{
    append({HistoryEntry::Kind::Utterance, {}, words, decision, std::nullopt}, State::Final);
}

void HistoryRecorder::recognised(const QString &phrase, const QString &decision)
{
    // The selection moves to the new phrase: one still waiting is never played.
    finishWaiting();
    append({HistoryEntry::Kind::Utterance, {}, phrase, decision, std::nullopt}, State::Waiting);
}

void HistoryRecorder::playing(const QString &command)
{
    const auto waiting =
        std::find_if(m_pending.rbegin(), m_pending.rend(), [](const Pending &p) { return p.state == State::Waiting; });
    if (waiting == m_pending.rend())
        return;
    waiting->state = State::Playing;
    waiting->entry.sent = command;
    m_history.update(waiting->number, waiting->entry);
}

void HistoryRecorder::sent(const QString &decision)
{
    // Playbacks nest (a tick can run inside one): the newest ends first.
    const auto playing =
        std::find_if(m_pending.rbegin(), m_pending.rend(), [](const Pending &p) { return p.state == State::Playing; });
    if (playing == m_pending.rend())
        return;
    playing->state = State::Final;
    if (!decision.isEmpty())
        playing->entry.decision = decision;
    m_history.update(playing->number, playing->entry);
    flush();
}

void HistoryRecorder::modeEntered()
{
    finishWaiting();
    flush();
}

void HistoryRecorder::finishAll()
{
    for (Pending &p : m_pending)
        p.state = State::Final;
    flush();
}

void HistoryRecorder::tested(const QString &word, const QString &decision, const std::optional<QString> &sent)
{
    append({HistoryEntry::Kind::TestWord, {}, word, decision, sent}, State::Final);
}

void HistoryRecorder::finishWaiting()
{
    for (Pending &p : m_pending)
        if (p.state == State::Waiting)
            p.state = State::Final;
}

void HistoryRecorder::flush()
{
    while (!m_pending.empty() && m_pending.front().state == State::Final) {
        if (m_writeLog)
            m_writeLog(historyLine(m_pending.front().entry, m_clock));
        m_pending.pop_front();
    }
}
