#include "recognition/Modes.h"

#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

Modes::Modes(Form1 &form) : m_form(form)
{
    // Listening that cannot go on (no microphone, a device that failed, no
    // speech model) is told once and ends in editor mode.
    QObject::connect(m_form.ObWord2, &SpeechListBox::listeningFailed, &m_form, [this](const QString &message) {
        showWarning(&m_form, message);
        MnuDisable_Click();
    });
}

QString Modes::phraseOf(const QString &pcs, const QString &word)
{
    return pcs.isEmpty() ? word : pcs + QLatin1Char(' ') + word;
}

void Modes::ClearModeChecks()
{
    m_form.MnuDisable->setChecked(false);
    m_form.MnuHandsFree->setChecked(false);
    m_form.MnuRDisable->setChecked(false);
    m_form.MnuRHandsfree->setChecked(false);
}

void Modes::MnuDisable_Click()
{
    ClearModeChecks();
    m_form.MnuDisable->setChecked(true);
    m_form.MnuRDisable->setChecked(true);
    EnterEditorMode();
}

void Modes::MnuHandsFree_Click()
{
    ClearModeChecks();
    m_form.MnuHandsFree->setChecked(true);
    m_form.MnuRHandsfree->setChecked(true);
    EnterHandsFreeMode();
}

void Modes::EnterEditorMode()
{
    m_form.ObApp->setEnabled(true);
    m_form.ObWord->show();
    m_form.Com->setEnabled(true);
    m_form.ObWord2->setShown(false);
    m_form.ObWord2->setEditorMode(true);
    m_form.ObWord2->setListening(false);
    m_form.TmrWordFind->stop();
    m_form.ObWord2->clearPhrases();
    if (m_entered)
        m_entered(ProgramMode::Editor);
}

void Modes::EnterHandsFreeMode()
{
    m_form.ObApp->setEnabled(false);
    m_form.ObWord->hide();
    m_form.Com->setEnabled(false);
    m_form.ObWord2->setShown(true);
    m_form.ObWord2->setEditorMode(false);
    m_form.ObWord2->clearPhrases();
    if (m_form.ObWord->count() == 0) {
        showMessage(&m_form, QStringLiteral("You cannot use Tellwick with an empty wordlist!"),
                    QStringLiteral("Error"));
        MnuDisable_Click();
        return;
    }
    // The selection cannot change while the phrases are added, so the PCS is looked up once.
    const QString pcs = m_form.general().selectedPcs();
    for (int i = 0; i < m_form.ObWord->count(); ++i)
        m_form.ObWord2->addPhrase(phraseOf(pcs, m_form.ObWord->item(i)->text()));
    m_form.ObWord2->setListening(true);
    m_form.TmrWordFind->start();
    if (m_entered)
        m_entered(ProgramMode::HandsFree);
}

void Modes::TmrWordFind_Timer()
{
    const QString phrase = m_form.ObWord2->selectedPhrase();
    if (phrase.isEmpty())
        return;
    const QString appText = m_form.ObApp->selectedText();
    const AppState &state = m_form.state();
    const QString pcs = m_form.general().selectedPcs();
    // The PCS and its space are cut off by length, not compared.
    const QString word = pcs.isEmpty() ? phrase : phrase.mid(pcs.size() + 1);
    m_form.ObWord2->clearSelection();
    const int a = state.AppWord.FindApp(appText);
    if (a == 0)
        return;
    const int w = state.AppWord.FindWord(a, word);
    if (w == 0)
        return;
    // A copy: a reload during playback must not change what is being played.
    const QString command = state.AppWord.at(a, w).Command;
    if (m_play)
        m_play(command);
    if (m_sent)
        m_sent(phrase);
}
