#pragma once
// The main window: the open voice file as the app list, the word list and the
// command box, with the menu bar and the two list pop-up menus.

#include "history/DailyLog.h"
#include "history/HistoryRecorder.h"
#include "history/UtteranceHistory.h"
#include "ui/AppState.h"
#include "ui/commands/CommandBox.h"
#include "ui/status/StatusText.h"
#include "ui/window/ListBox.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <array>
#include <memory>

class General;
class SpeechListBox;
class Modes;
class SysTrayModule;
class ProfileEdits;
class Form1EditsWindow;
class Form1ModesWindow;
class Form3;
class DocumentOpener;
class StatusLine;
class MicrophoneMenu;
class DesktopControl;
class VoiceTrainingMenu;
class SystemChordCheck;
class WordTest;
class HistoryWindow;
class FeedbackMenu;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: where the program and its guide are. dataFolder: where
    // Recent.dat, the Logs folder and new voice files live (the program folder
    // itself when that can be written, see history/DataFolder.h).
    Form1(const QString &programFolder, const QString &dataFolder, QWidget *parent = nullptr);
    explicit Form1(const QString &programFolder, QWidget *parent = nullptr);
    ~Form1() override;

    // The start of the program; runs once, before the window is first shown.
    void Form_Load();
    // Shows the window centred on the screen.
    void showCentred();

    AppState &state() { return m_state; }
    General &general() { return *m_general; }
    Modes &modes() { return *m_modes; }
    SysTrayModule &tray() { return *m_tray; }
    DesktopControl &desktop() { return *m_desktop; }
    DailyLog &log() { return m_log; }
    const QString &programFolder() const { return m_programFolder; }
    const QString &dataFolder() const { return m_dataFolder; }
    // How Help and Donate hand documents to other programs; tests install their own (not owned).
    void setDocumentOpener(DocumentOpener *opener) { m_opener = opener; }
    Form3 *credits() const { return m_form3.get(); }

    // Controls.
    QLabel *LblFileName = nullptr;
    ListBox *ObApp = nullptr;
    ListBox *ObWord = nullptr;
    SpeechListBox *ObWord2 = nullptr;
    QLabel *Label1 = nullptr;
    CommandBox *Com = nullptr;
    QTimer *TmrWordFind = nullptr;
    // Below the controls: the mode, the input level and the last utterance.
    StatusLine *statusLine = nullptr;
    const StatusText &status() const { return m_status; }

    // Menus and their items.
    QMenu *MnuFile = nullptr;
    QAction *MnuNew = nullptr;
    QAction *MnuOpen = nullptr;
    QAction *MnuDelCurrent = nullptr;
    QMenu *MnuRecentFiles = nullptr;
    std::array<QAction *, 5> MnuRecent{}; // MnuRecent1 to MnuRecent5
    QAction *MnuExit = nullptr;
    QMenu *MnuObApp = nullptr;
    QAction *MnuAppNewApp = nullptr;
    QAction *MnuAppEdit = nullptr;
    QAction *MnuAppDelete = nullptr;
    QMenu *MnuObWord = nullptr;
    QAction *MnuNewWord = nullptr;
    QAction *MnuEditWord = nullptr;
    QAction *MnuDeleteWord = nullptr;
    // Test Word, in the Actions menu and in the word list's pop-up.
    QAction *MnuTestWord = nullptr;
    QAction *MnuTestWordPopup = nullptr;
    WordTest &wordTest() { return *m_wordTest; }
    // Undo and Redo of the open voice file's edits.
    QMenu *MnuEdit = nullptr;
    QAction *MnuUndo = nullptr;
    QAction *MnuRedo = nullptr;
    QMenu *MnuView = nullptr;
    QAction *MnuHideTellwick = nullptr;
    // The last utterances and tests, heard and sent.
    QAction *MnuHistory = nullptr;
    UtteranceHistory &history() { return m_history; }
    HistoryWindow *historyWindow() const { return m_historyWindow; }
    QMenu *MnuActions = nullptr;
    QAction *MnuHandsFree = nullptr;
    QAction *MnuDisable = nullptr;
    QAction *MnuEditPCS = nullptr;
    // Training the speech model to the user's voice, and going back to the shipped one.
    QAction *MnuTrainVoice = nullptr;
    QAction *MnuForgetVoice = nullptr;
    VoiceTrainingMenu &voice() { return *m_voice; }
    // The input devices Hands Free can listen to.
    QMenu *MnuMicrophone = nullptr;
    MicrophoneMenu &microphone() { return *m_microphone; }
    QAction *MnuListeningKey = nullptr;
    QAction *MnuProgram = nullptr;
    // Sounds and the spoken reply in Hands Free.
    QMenu *MnuFeedback = nullptr;
    QAction *MnuFeedbackSounds = nullptr;
    QAction *MnuSpokenReply = nullptr;
    FeedbackMenu &feedback() { return *m_feedback; }
    QMenu *MnuIconRightClick = nullptr;
    QAction *MnuRHandsfree = nullptr;
    QAction *MnuRDisable = nullptr;
    QAction *MnuRShowTellwick = nullptr;
    QAction *MnuExitApp = nullptr;
    QMenu *MnuTopHelp = nullptr;
    QAction *MnuHelp = nullptr;
    QAction *MnuDonate = nullptr;
    QAction *MnuAbout = nullptr;

    // Handlers of the window's controls and menus.
    void ObApp_MouseDown(Qt::MouseButton button);
    void ObApp_KeyUp();
    void ObApp_MenuKey();
    void ObApp_GotFocus();
    void ObWord_MouseDown(Qt::MouseButton button);
    void ObWord_KeyUp();
    void ObWord_MenuKey();
    void ObWord_GotFocus();
    void Com_GotFocus();
    void MnuActions_Click();
    void UpdateAppMenu();
    void UpdateWordMenu();
    void MnuFile_Click();
    void MnuOpen_Click();
    void MnuRecent_Click(int n);
    void MnuDelCurrent_Click();
    void MnuHelp_Click();
    void MnuDonate_Click();
    void MnuAbout_Click();
    void MnuTestWord_Click();
    void MnuEdit_Click();
    void MnuUndo_Click();
    void MnuRedo_Click();
    void MnuHistory_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();
    void connectStatus();
    // What the history and the daily log get of each utterance and test.
    void connectHistory();
    // Shows the status on the status line and the tray icon.
    void refreshStatus();
    // Activated while disabled: the window it waits for takes the activation.
    void passActivationToOwnedWindow();

    QString m_programFolder;
    QString m_dataFolder;
    AppState m_state;
    StatusText m_status;
    DailyLog m_log;
    UtteranceHistory m_history;
    HistoryRecorder m_historyRecorder;
    HistoryWindow *m_historyWindow = nullptr; // created on the first opening, owned by the window
    int m_historyAtExit = 0;
    std::unique_ptr<General> m_general;
    // What the mode switches and the profile edits see of this window.
    std::unique_ptr<Form1ModesWindow> m_modesWindow;
    std::unique_ptr<Form1EditsWindow> m_editsWindow;
    std::unique_ptr<Modes> m_modes;
    std::unique_ptr<SystemChordCheck> m_chordCheck;
    std::unique_ptr<SysTrayModule> m_tray;
    std::unique_ptr<MicrophoneMenu> m_microphone;
    std::unique_ptr<DesktopControl> m_desktop;
    std::unique_ptr<VoiceTrainingMenu> m_voice;
    std::unique_ptr<FeedbackMenu> m_feedback;
    std::unique_ptr<ProfileEdits> m_edits;
    std::unique_ptr<Form3> m_form3; // created on the first About, then only hidden
    std::unique_ptr<DocumentOpener> m_desktopOpener;
    DocumentOpener *m_opener = nullptr;
    WordTest *m_wordTest = nullptr; // owned by the window
};
