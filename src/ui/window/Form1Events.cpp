// Wiring of the main window's controls and menus to their handlers, and the
// window's own events.
#include "ui/window/Form1.h"

#include "profiles/ProfileEdits.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/desktop/DesktopControl.h"
#include "ui/feedback/FeedbackMenu.h"
#include "ui/microphone/MicrophoneMenu.h"
#include "ui/status/StatusLine.h"
#include "ui/training/VoiceTrainingMenu.h"
#include "ui/tray/SysTrayModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

void Form1::connectHandlers()
{
    connect(ObApp, &ListBox::mousePressed, this, &Form1::ObApp_MouseDown);
    connect(ObApp, &ListBox::keyReleased, this, &Form1::ObApp_KeyUp);
    connect(ObApp, &ListBox::menuKeyPressed, this, &Form1::ObApp_MenuKey);
    connect(ObApp, &ListBox::focusGained, this, &Form1::ObApp_GotFocus);
    connect(ObApp, &ListBox::mouseMoved, ObApp, [this] { ObApp->setFocus(); });
    connect(ObWord, &ListBox::mousePressed, this, &Form1::ObWord_MouseDown);
    connect(ObWord, &ListBox::keyReleased, this, &Form1::ObWord_KeyUp);
    connect(ObWord, &ListBox::menuKeyPressed, this, &Form1::ObWord_MenuKey);
    connect(ObWord, &ListBox::focusGained, this, &Form1::ObWord_GotFocus);
    connect(ObWord, &ListBox::mouseMoved, ObWord, [this] { ObWord->setFocus(); });
    connect(Com, &CommandBox::focusGained, this, &Form1::Com_GotFocus);
    connect(Com, &CommandBox::mouseMoved, Com, [this] { Com->setFocus(); });
    connect(Com, &CommandBox::enterPressed, this, [this] { m_edits->Com_Enter(); });

    // Menus are brought up to date just before they open.
    connect(MnuFile, &QMenu::aboutToShow, this, &Form1::MnuFile_Click);
    connect(MnuActions, &QMenu::aboutToShow, this, &Form1::MnuActions_Click);

    connect(MnuNew, &QAction::triggered, this, [this] { m_edits->MnuNew_Click(); });
    connect(MnuOpen, &QAction::triggered, this, &Form1::MnuOpen_Click);
    connect(MnuDelCurrent, &QAction::triggered, this, &Form1::MnuDelCurrent_Click);
    for (std::size_t i = 0; i < MnuRecent.size(); ++i)
        connect(MnuRecent[i], &QAction::triggered, this, [this, i] { MnuRecent_Click(static_cast<int>(i) + 1); });
    connect(MnuExit, &QAction::triggered, this, [this] { m_tray->MnuExit_Click(); });

    connect(MnuAppNewApp, &QAction::triggered, this, [this] { m_edits->MnuAppNewApp_Click(); });
    connect(MnuAppEdit, &QAction::triggered, this, [this] { m_edits->MnuAppEdit_Click(); });
    connect(MnuAppDelete, &QAction::triggered, this, [this] { m_edits->MnuAppDelete_Click(); });
    connect(MnuNewWord, &QAction::triggered, this, [this] { m_edits->MnuNewWord_Click(); });
    connect(MnuEditWord, &QAction::triggered, this, [this] { m_edits->MnuEditWord_Click(); });
    connect(MnuDeleteWord, &QAction::triggered, this, [this] { m_edits->MnuDeleteWord_Click(); });
    connect(MnuTestWord, &QAction::triggered, this, &Form1::MnuTestWord_Click);
    connect(MnuEdit, &QMenu::aboutToShow, this, &Form1::MnuEdit_Click);
    connect(MnuEdit, &QMenu::aboutToHide, this, [this] {
        MnuUndo->setEnabled(true);
        MnuRedo->setEnabled(true);
    });
    connect(MnuUndo, &QAction::triggered, this, &Form1::MnuUndo_Click);
    connect(MnuRedo, &QAction::triggered, this, &Form1::MnuRedo_Click);
    connect(MnuTestWordPopup, &QAction::triggered, this, &Form1::MnuTestWord_Click);
    connect(MnuEditPCS, &QAction::triggered, this, [this] { m_edits->MnuEditPCS_Click(); });
    connect(MnuActions, &QMenu::aboutToShow, this, [this] { m_desktop->updateMenu(); });
    connect(MnuListeningKey, &QAction::triggered, this, [this] { m_desktop->MnuListeningKey_Click(); });
    connect(MnuProgram, &QAction::triggered, this, [this] { m_desktop->MnuProgram_Click(); });
    connect(MnuTrainVoice, &QAction::triggered, m_voice.get(), &VoiceTrainingMenu::MnuTrainVoice_Click);
    connect(MnuForgetVoice, &QAction::triggered, m_voice.get(), &VoiceTrainingMenu::MnuForgetVoice_Click);

    connect(MnuHideTellwick, &QAction::triggered, this, [this] { m_tray->MnuHideTellwick_Click(); });
    connect(MnuHistory, &QAction::triggered, this, &Form1::MnuHistory_Click);
    connect(MnuHandsFree, &QAction::triggered, this, [this] { m_modes->MnuHandsFree_Click(); });
    connect(MnuDisable, &QAction::triggered, this, [this] { m_modes->MnuDisable_Click(); });
    connect(MnuRHandsfree, &QAction::triggered, this, [this] { m_modes->MnuHandsFree_Click(); });
    connect(MnuRDisable, &QAction::triggered, this, [this] { m_modes->MnuDisable_Click(); });
    connect(MnuRShowTellwick, &QAction::triggered, this, [this] { m_tray->MnuRShowTellwick_Click(); });
    connect(MnuExitApp, &QAction::triggered, this, [this] { m_tray->MnuExit_Click(); });
    connect(TmrWordFind, &QTimer::timeout, this, [this] { m_modes->TmrWordFind_Timer(); });

    connect(MnuHelp, &QAction::triggered, this, &Form1::MnuHelp_Click);
    connect(MnuDonate, &QAction::triggered, this, &Form1::MnuDonate_Click);
    connect(MnuAbout, &QAction::triggered, this, &Form1::MnuAbout_Click);
}

void Form1::connectStatus()
{
    m_modes->setModeObserver([this](ProgramMode mode) {
        // The voice Hands Free listens with was fixed when it started listening.
        m_status.setTrainedVoice(!ObWord2->acousticModel().isEmpty());
        m_status.enterMode(mode);
        refreshStatus();
        m_historyRecorder.modeEntered();
        if (m_state.ExitRequested) // the exit returns to editor mode before its close line
            m_historyRecorder.finishAll();
        if (mode == ProgramMode::HandsFree)
            m_microphone->checkDevice();
    });
    m_modes->setSentObserver([this](const QString &phrase) {
        m_status.commandSent(phrase);
        refreshStatus();
        m_historyRecorder.sent(m_status.mode() == ProgramMode::HandsFree ? m_status.utteranceText() : QString());
        m_feedback->commandSent(phrase);
    });
    connect(ObWord2, &SpeechListBox::utteranceHeard, this,
            [this](const QString &words, bool accepted, const QString &missingPcs) {
                m_status.heard(words, accepted, missingPcs);
                refreshStatus();
                m_feedback->heard(words, accepted);
            });
    connect(ObWord2, &SpeechListBox::phraseRecognised, this, [this](const QString &phrase) {
        m_status.phraseRecognised(phrase);
        refreshStatus();
    });
    m_desktop->setTeller([this](const QString &text) {
        m_status.told(text);
        refreshStatus();
    });
    m_desktop->setPushToTalkObserver([this](const QString &key, bool held) {
        m_status.setPushToTalk(key, held);
        refreshStatus();
        m_feedback->pushToTalk(key, held);
    });
    // The sound server went away: one line while Hands Free waits for it.
    connect(ObWord2, &SpeechListBox::listeningInterrupted, this, [this](const QString &message) {
        m_status.told(message);
        refreshStatus();
    });
    connect(ObWord2, &SpeechListBox::listeningResumed, this, [this] {
        m_status.told(QString());
        refreshStatus();
    });
    connect(ObWord2, &SpeechListBox::inputLevel, this, [this](double level) {
        m_status.setLevel(level);
        refreshStatus();
    });
    refreshStatus();
}

void Form1::refreshStatus()
{
    statusLine->showStatus(m_status);
    m_tray->showMode(m_status.mode());
    m_tray->showToolTip(m_status.trayToolTip());
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_tray->Form_Unload())
        event->accept();
    else
        event->ignore();
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_tray->AddTrayIcon();
        passActivationToOwnedWindow();
    }
}

// While the window waits for a window of its own (the name dialog), a click on
// it hands the keyboard to that window, which its window manager keeps above it.
void Form1::passActivationToOwnedWindow()
{
    if (isEnabled())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QWindow *handle = w->windowHandle();
        if (w != this && w->isVisible() && w->isEnabled() && handle && handle->transientParent() == windowHandle()) {
            w->raise();
            w->activateWindow();
            return;
        }
    }
}

// Being shown is the window's first activation too, also where no window
// manager hands it the focus.
void Form1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_tray->AddTrayIcon();
}
