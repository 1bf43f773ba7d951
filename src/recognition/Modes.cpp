#include "recognition/Modes.h"

#include "profiles/CommandTable.h"
#include "recognition/ModesWindow.h"
#include "recognition/SpeechListBox.h"
#include "ui/MessageBox.h"

#include <QTimer>

Modes::Modes(ModesWindow &window) : m_window(window)
{
    // Listening that cannot go on (no microphone, a device that failed, no
    // speech model) is told once and ends in editor mode.
    SpeechListBox *speech = &m_window.speech();
    QObject::connect(speech, &SpeechListBox::listeningFailed, speech, [this](const QString &message) {
        showWarning(&m_window.window(), message);
        MnuDisable_Click();
    });
}

QString Modes::phraseOf(const QString &pcs, const QString &word)
{
    return pcs.isEmpty() ? word : pcs + QLatin1Char(' ') + word;
}

void Modes::ClearModeChecks()
{
    m_window.setModeChecks(false, false);
}

void Modes::MnuDisable_Click()
{
    ClearModeChecks();
    m_window.setModeChecks(true, false);
    EnterEditorMode();
}

void Modes::MnuHandsFree_Click()
{
    ClearModeChecks();
    m_window.setModeChecks(false, true);
    EnterHandsFreeMode();
}

void Modes::EnterEditorMode()
{
    m_window.setEditingControls(true);
    SpeechListBox &speech = m_window.speech();
    speech.setShown(false);
    speech.setEditorMode(true);
    speech.setListening(false);
    m_window.poll().stop();
    speech.clearPhrases();
    if (m_entered)
        m_entered(ProgramMode::Editor);
}

void Modes::EnterHandsFreeMode()
{
    m_window.setEditingControls(false);
    SpeechListBox &speech = m_window.speech();
    speech.setShown(true);
    speech.setEditorMode(false);
    speech.clearPhrases();
    const QStringList words = m_window.words();
    if (words.isEmpty()) {
        showMessage(&m_window.window(), QStringLiteral("You cannot use Tellwick with an empty wordlist!"),
                    QStringLiteral("Error"));
        MnuDisable_Click();
        return;
    }
    if (m_mayStart && !m_mayStart()) {
        MnuDisable_Click();
        return;
    }
    // The selection cannot change while the phrases are added, so the PCS is looked up once.
    const QString pcs = m_window.selectedPcs();
    for (const QString &word : words)
        speech.addPhrase(phraseOf(pcs, word));
    speech.setListening(true);
    m_window.poll().start();
    if (m_entered)
        m_entered(ProgramMode::HandsFree);
}

void Modes::TmrWordFind_Timer()
{
    SpeechListBox &speech = m_window.speech();
    const QString phrase = speech.selectedPhrase();
    if (phrase.isEmpty())
        return;
    const QString appText = m_window.selectedApp();
    const CommandTable &table = m_window.table();
    const QString pcs = m_window.selectedPcs();
    // The PCS and its space are cut off by length, not compared.
    const QString word = pcs.isEmpty() ? phrase : phrase.mid(pcs.size() + 1);
    speech.clearSelection();
    const int a = table.FindApp(appText);
    if (a == 0)
        return;
    const int w = table.FindWord(a, word);
    if (w == 0)
        return;
    // A copy: a reload during playback must not change what is being played.
    const QString command = table.at(a, w).Command;
    if (m_play)
        m_play(command);
    if (m_sent)
        m_sent(phrase);
}
