#include "ui/window/Form1.h"

#include "common/ExitActions.h"
#include "history/DataFolder.h"
#include "playback/QtPlayback.h"
#include "profiles/ProfileEdits.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/commands/WordTest.h"
#include "ui/desktop/DesktopControl.h"
#include "ui/feedback/FeedbackMenu.h"
#include "ui/help/Form3.h"
#include "ui/help/HelpCommands.h"
#include "ui/microphone/MicrophoneMenu.h"
#include "ui/status/StatusLine.h"
#include "ui/training/VoiceTrainingMenu.h"
#include "ui/tray/SysTrayModule.h"
#include "ui/window/OwnKeys.h"
#include "ui/window/SystemChordCheck.h"
#include "ui/window/WindowHandlers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

namespace {

// Client-area pixels of the window at 96 dpi: the controls, then the status line.
constexpr int ClientWidth = 410;
constexpr int ControlsHeight = 285;
constexpr int ClientHeight = ControlsHeight + StatusLine::Height;

QAction *addItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *item = menu->addAction(caption);
    item->setShortcut(shortcut); // shown beside the caption
    return item;
}

} // namespace

// The icon lives in this static library's resources, which the linker leaves
// out unless they are asked for by name.
static void initIconResource()
{
    Q_INIT_RESOURCE(icon);
}

Form1::Form1(const QString &programFolder, QWidget *parent) : Form1(programFolder, programFolder, parent) {}

Form1::Form1(const QString &programFolder, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_dataFolder(dataFolder), m_log(dataFolder),
      m_history(m_log.clock()),
      m_historyRecorder(m_history, m_log.clock(), [this](const QString &line) { m_log.WriteLog(line); })
{
    setWindowTitle(QStringLiteral("Tellwick"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    initIconResource();
    setWindowIcon(QIcon(QStringLiteral(":/tellwick.png")));
    buildControls();
    buildMenus();
    m_general = std::make_unique<General>(*this);
    m_modesWindow = std::make_unique<Form1ModesWindow>(*this);
    m_modes = std::make_unique<Modes>(*m_modesWindow);
    m_modes->setPlayer([this](const QString &command) {
        m_historyRecorder.playing(command);
        PlayCommand(command);
    });
    m_chordCheck = std::make_unique<SystemChordCheck>(datafolder::filePath(dataFolder, datafolder::AcceptedChordsFile));
    m_modes->setStartCheck([this] { return m_chordCheck->mayPlay(this, m_state.CurrentVoiFile, m_state.AppWord); });
    m_tray = std::make_unique<SysTrayModule>(*this);
    m_microphone = std::make_unique<MicrophoneMenu>(*this, MnuMicrophone);
    m_desktop = std::make_unique<DesktopControl>(*this);
    new OwnKeysFilter(this); // a command typed into this window fires none of its shortcuts
    m_voice = std::make_unique<VoiceTrainingMenu>(*this);
    m_feedback = std::make_unique<FeedbackMenu>(*this, MnuFeedback, MnuFeedbackSounds, MnuSpokenReply);
    m_editsWindow = std::make_unique<Form1EditsWindow>(*this);
    m_edits = std::make_unique<ProfileEdits>(*m_editsWindow);
    m_wordTest = new WordTest(
        this, [](const QString &command) { PlayCommand(command); },
        [this](const QString &text) {
            m_status.setNotice(text);
            refreshStatus();
        },
        [] { return QApplication::activeWindow() != nullptr; });
    m_desktopOpener = std::make_unique<DesktopDocumentOpener>();
    m_opener = m_desktopOpener.get();
    connectHandlers();
    connectStatus();
    connectHistory();
    // Ended by a signal: what the history still holds goes to the log first.
    m_historyAtExit = exitactions::add([this] { m_historyRecorder.finishAll(); });
}

Form1::~Form1()
{
    exitactions::remove(m_historyAtExit);
}

void Form1::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setMouseTracking(true);
    setCentralWidget(client);
    setMouseTracking(true);

    LblFileName = new QLabel(QStringLiteral("(No file loaded)"), client);
    LblFileName->setGeometry(8, 0, 393, 33);
    LblFileName->setAlignment(Qt::AlignCenter);

    ObApp = new ListBox(client);
    ObApp->setObjectName(QStringLiteral("ObApp"));
    ObApp->setAccessibleName(QStringLiteral("App/Game"));
    ObApp->setGeometry(8, 32, 193, 251);

    ObWord = new ListBox(client);
    ObWord->setObjectName(QStringLiteral("ObWord"));
    ObWord->setAccessibleName(QStringLiteral("Words"));
    ObWord->setGeometry(208, 32, 193, 212);

    ObWord2 = new SpeechListBox(client);
    ObWord2->setObjectName(QStringLiteral("ObWord2"));
    ObWord2->setAccessibleName(QStringLiteral("Words"));
    ObWord2->setGeometry(ObWord->geometry());
    ObWord2->setShown(false);

    Label1 = new QLabel(QStringLiteral("Command Issued:"), client);
    // Wide enough for its caption in the font this desktop has.
    Label1->setGeometry(272, 248, std::max(89, Label1->sizeHint().width()), 17);

    Com = new CommandBox(client);
    Com->setObjectName(QStringLiteral("Com"));
    Com->setAccessibleName(QStringLiteral("Command"));
    Com->setGeometry(208, 264, 193, 19);
    Com->setEnabled(false);

    TmrWordFind = new QTimer(this);
    TmrWordFind->setInterval(500);

    statusLine = new StatusLine(client);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setGeometry(8, ControlsHeight, 393, StatusLine::Height - 2);
}

void Form1::buildMenus()
{
    QMenuBar *bar = menuBar();

    MnuFile = bar->addMenu(QStringLiteral("&File"));
    MnuNew = addItem(MnuFile, QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    MnuOpen = addItem(MnuFile, QStringLiteral("&Open Existing"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MnuFile->addSeparator();
    MnuDelCurrent = addItem(MnuFile, QStringLiteral("&Delete Current .voi"));
    MnuFile->addSeparator();
    MnuRecentFiles = MnuFile->addMenu(QStringLiteral("&Recent Files"));
    for (std::size_t i = 0; i < MnuRecent.size(); ++i) {
        MnuRecent[i] = addItem(MnuRecentFiles, QString());
        MnuRecent[i]->setVisible(i == 0);
    }
    MnuFile->addSeparator();
    MnuExit = addItem(MnuFile, QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    MnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    MnuUndo = addItem(MnuEdit, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MnuRedo = addItem(MnuEdit, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    MnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    MnuView = bar->addMenu(QStringLiteral("&View"));
    MnuHideTellwick = addItem(MnuView, QStringLiteral("&Hide Tellwick"));
    MnuHistory = addItem(MnuView, QStringLiteral("Hi&story..."), QKeySequence(Qt::CTRL | Qt::Key_H));

    MnuActions = bar->addMenu(QStringLiteral("&Actions"));
    MnuHandsFree = addItem(MnuActions, QStringLiteral("&Hands Free"), QKeySequence(Qt::Key_F5));
    MnuHandsFree->setCheckable(true);
    MnuDisable = addItem(MnuActions, QStringLiteral("&Editor"), QKeySequence(Qt::Key_F6));
    MnuDisable->setCheckable(true);
    MnuDisable->setChecked(true);
    MnuActions->addSeparator();
    MnuEditPCS = addItem(MnuActions, QStringLiteral("&PCS..."));
    MnuTestWord = addItem(MnuActions, QStringLiteral("Test &Word"), QKeySequence(Qt::CTRL | Qt::Key_T));
    MnuActions->addSeparator();
    MnuListeningKey = addItem(MnuActions, QStringLiteral("Listening &Key..."));
    MnuProgram = addItem(MnuActions, QStringLiteral("P&rogram of App/Game..."));
    MnuFeedback = MnuActions->addMenu(QStringLiteral("Fee&dback"));
    MnuFeedbackSounds = addItem(MnuFeedback, QStringLiteral("&Sounds"));
    MnuSpokenReply = addItem(MnuFeedback, QStringLiteral("Spoken &Reply"));
    MnuActions->addSeparator();
    MnuTrainVoice = addItem(MnuActions, QStringLiteral("&Train My Voice..."));
    MnuForgetVoice = addItem(MnuActions, QStringLiteral("&Forget My Voice"));

    // Filled with the input devices each time it opens.
    MnuMicrophone = bar->addMenu(QStringLiteral("&Microphone"));

    MnuTopHelp = bar->addMenu(QStringLiteral("&Help"));
    MnuHelp = addItem(MnuTopHelp, QStringLiteral("&Help..."), QKeySequence(Qt::Key_F1));
    MnuDonate = addItem(MnuTopHelp, QStringLiteral("&Donate"));
    MnuTopHelp->addSeparator();
    MnuAbout = addItem(MnuTopHelp, QStringLiteral("&About Tellwick..."));

    // Pop-up menus that belong to no menu bar entry.
    MnuObApp = new QMenu(this);
    MnuAppNewApp = addItem(MnuObApp, QStringLiteral("&New App/Game..."));
    MnuAppEdit = addItem(MnuObApp, QStringLiteral("&Edit App/Game"));
    MnuObApp->addSeparator();
    MnuAppDelete = addItem(MnuObApp, QStringLiteral("&Delete"));

    MnuObWord = new QMenu(this);
    MnuNewWord = addItem(MnuObWord, QStringLiteral("&New Word..."));
    MnuEditWord = addItem(MnuObWord, QStringLiteral("&Edit Word"));
    MnuObWord->addSeparator();
    MnuDeleteWord = addItem(MnuObWord, QStringLiteral("&Delete"));
    MnuObWord->addSeparator();
    MnuTestWordPopup = addItem(MnuObWord, QStringLiteral("&Test Word"));

    MnuIconRightClick = new QMenu(this);
    MnuRHandsfree = addItem(MnuIconRightClick, QStringLiteral("Hands Free"));
    MnuRHandsfree->setCheckable(true);
    MnuIconRightClick->addSeparator();
    MnuRDisable = addItem(MnuIconRightClick, QStringLiteral("Editor"));
    MnuRDisable->setCheckable(true);
    MnuRDisable->setChecked(true);
    MnuIconRightClick->addSeparator();
    MnuRShowTellwick = addItem(MnuIconRightClick, QStringLiteral("Restore Tellwick"));
    MnuIconRightClick->addSeparator();
    MnuExitApp = addItem(MnuIconRightClick, QStringLiteral("Exit Tellwick"));
}

void Form1::showCentred()
{
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    setFixedSize(size());
}
