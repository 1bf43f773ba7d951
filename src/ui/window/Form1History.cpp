// View, History...: what Hands Free heard and Test Word played, in a window of
// its own and, one line each, in the daily log.
#include "ui/window/Form1.h"

#include "recognition/SpeechListBox.h"
#include "ui/commands/WordTest.h"
#include "ui/history/HistoryWindow.h"

void Form1::connectHistory()
{
    // Each entry takes its decision from the status line, after the status has
    // taken the same event (connectStatus runs first).
    connect(ObWord2, &SpeechListBox::utteranceHeard, this, [this](const QString &words, bool accepted) {
        if (!accepted && m_status.mode() == ProgramMode::HandsFree)
            m_historyRecorder.refused(words, m_status.utteranceText());
    });
    connect(ObWord2, &SpeechListBox::phraseRecognised, this, [this](const QString &phrase) {
        if (m_status.mode() == ProgramMode::HandsFree)
            m_historyRecorder.recognised(phrase, m_status.utteranceText());
    });
    connect(m_wordTest, &WordTest::tested, this,
            [this](const QString &word, const QString &outcome, bool sent, const QString &command) {
                m_historyRecorder.tested(word, outcome, sent ? std::optional<QString>(command) : std::nullopt);
            });
}

void Form1::MnuHistory_Click()
{
    if (!m_historyWindow)
        m_historyWindow = new HistoryWindow(m_history, this);
    m_historyWindow->showNewest();
}
