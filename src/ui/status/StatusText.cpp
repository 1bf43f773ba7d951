/*
 * Keeps the latest mode, level, utterance, notice and push-to-talk key, and builds the status
 * texts from them on request. The events overwrite one another, so the last one is what shows.
 * Most of what concerns listening is dropped outside Hands Free, so a late event cannot leave its
 * text in the editor's line.
 */
#include "ui/status/StatusText.h"

#include <algorithm>
#include <cmath>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString modeName(ProgramMode mode)
{
    return mode == ProgramMode::HandsFree ? QStringLiteral("Hands Free") : QStringLiteral("Editor");
}

} // namespace

void StatusText::enterMode(ProgramMode mode)
{
    m_mode = mode;
    m_level = 0.0;
    m_utterance.clear();
    m_notice.clear();
}

void StatusText::setLevel(double level)
{
    if (m_mode == ProgramMode::HandsFree)
        m_level = std::clamp(level, 0.0, 1.0);
}

void StatusText::heard(const QString &words, bool accepted, const QString &missingPcs)
{
    // An accepted phrase changes nothing here, not even a standing notice; phraseRecognised()
    // tells it.
    if (m_mode != ProgramMode::HandsFree || accepted)
        return;
    m_notice.clear();
    // A rejected phrase is one Tellwick was not sure of, never "not a command":
    // it may well be one.
    if (words.isEmpty())
        m_utterance = QStringLiteral("Heard something that is not a command");
    else if (!missingPcs.isEmpty())
        m_utterance = QStringLiteral("Heard %1 without the PCS: say %2")
                          .arg(quoted(words), quoted(missingPcs + QLatin1Char(' ') + words));
    else
        m_utterance = QStringLiteral("Not sure: it sounded closest to %1").arg(quoted(words));
}

void StatusText::phraseRecognised(const QString &phrase)
{
    if (m_mode != ProgramMode::HandsFree)
        return;
    m_notice.clear();
    m_utterance = QStringLiteral("%1 recognised").arg(quoted(phrase));
}

void StatusText::commandSent(const QString &phrase)
{
    if (m_mode != ProgramMode::HandsFree)
        return;
    m_notice.clear();
    m_utterance = QStringLiteral("%1: command sent").arg(quoted(phrase));
}

void StatusText::told(const QString &text)
{
    // Leaves the notice alone, so a standing notice hides this text until it is cleared.
    if (m_mode == ProgramMode::HandsFree)
        m_utterance = text;
}

void StatusText::setPushToTalk(const QString &key, bool held)
{
    // Compares with the state before this call, so it must come before the assignments below. A
    // repeated call with the key still held does not wipe what was heard.
    if (held && !m_keyHeld && m_mode == ProgramMode::HandsFree)
        m_utterance.clear();
    m_pushKey = key;
    // Without a key nothing can be held.
    m_keyHeld = held && !key.isEmpty();
}

QString StatusText::trayToolTip() const
{
    if (m_mode != ProgramMode::HandsFree || m_pushKey.isEmpty())
        return trayTip();
    return m_keyHeld ? QStringLiteral("Tellwick: listening while %1 is held").arg(m_pushKey)
                     : QStringLiteral("Tellwick: waiting for %1").arg(m_pushKey);
}

QString StatusText::modeText() const
{
    if (m_mode == ProgramMode::HandsFree && m_trainedVoice)
        return modeName(m_mode) + QStringLiteral(" (trained voice)");
    return modeName(m_mode);
}

int StatusText::levelPercent() const
{
    // Rounded to the nearest percent: 0.426 gives 43.
    return levelShown() ? int(std::lround(m_level * 100.0)) : 0;
}

QString StatusText::utteranceText() const
{
    // The order is the precedence: a notice wins in any mode, then the editor's fixed text, then
    // the last utterance, and last the waiting or listening text.
    if (!m_notice.isEmpty())
        return m_notice;
    if (m_mode == ProgramMode::Editor)
        return QStringLiteral("Not listening");
    if (!m_utterance.isEmpty())
        return m_utterance;
    if (m_pushKey.isEmpty())
        return QStringLiteral("Listening");
    return m_keyHeld ? QStringLiteral("Listening while %1 is held").arg(m_pushKey)
                     : QStringLiteral("Waiting for %1: hold it to talk").arg(m_pushKey);
}

QString StatusText::text() const
{
    return modeText() + QStringLiteral(": ") + utteranceText();
}
