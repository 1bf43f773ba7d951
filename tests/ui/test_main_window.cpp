// The main window as a user meets it: start-up, the lists, the menus and the File menu.
#include "MainWindowFixture.h"
#include "profiles/VoiceFile.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "support/Fifo.h"
#include "support/WidgetHelpers.h"
#include "ui/commands/KeyRecording.h"
#include "ui/help/Form3.h"
#include "ui/help/HelpCommands.h"
#include "ui/status/StatusLine.h"

#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Separators become "-" and the ampersands of the access keys stay in, so one string list pins the
// order, the grouping and the keys of a menu.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Presses a mouse button over item row of a list, with the pointer there.
void pressOnRow(ListBox *list, int row, Qt::MouseButton button)
{
    // The row must exist, as its rectangle gives the place to press. Mouse events go to the
    // viewport, the widget that receives them in an item view, and the real pointer is moved to
    // the same spot for code that asks where it is.
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    QCursor::setPos(list->viewport()->mapToGlobal(pos));
    QTest::mousePress(list->viewport(), button, Qt::NoModifier, pos);
    QTest::mouseRelease(list->viewport(), button, Qt::NoModifier, pos);
    QCoreApplication::processEvents();
}

// Replaces path with text through the program's safe replace in a process of
// its own, killed by strace at its rename: what a kill at that moment leaves.
bool killedAtRename(const QString &path, const QByteArray &text)
{
    QProcess p;
    // strace follows child processes (-f), drops its own output into /dev/null and injects a KILL
    // signal at whichever of the three rename calls is made first. The new contents are written by
    // then, but have not yet taken the place of the old.
    p.start(QStandardPaths::findExecutable("strace"),
            {"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
             "inject=rename,renameat,renameat2:signal=KILL", REPLACE_ONCE, path, text});
    // True only if the run ended within a minute and badly, by a signal or a non-zero exit code. A
    // clean exit means the rename was not interrupted and there is no leftover to test with.
    return p.waitForFinished(60000) && (p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0);
}

// Changes the file's time and leaves its contents: ReadWrite, unlike WriteOnly alone, does not
// empty an existing file. If the file cannot be opened, nothing happens and nothing is reported.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// Each test has its own MainWindowFixture with its own program folder and scripted dialogs. Voice
// files and the recent list are written before start(), since start-up reads them; answers and
// file names for dialogs are queued before the call that asks. Many tests call the window's
// handlers directly, as a click or an opening menu would.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startWithoutRecentFiles()
    {
        // Nothing is written to the folder beforehand, so this is a first run: start-up has to
        // create an empty Recent.dat, open no file and show no message about it in the log.
        MainWindowFixture f;
        Form1 &form = f.start();
        QVERIFY(f.folder.exists("Recent.dat"));
        QCOMPARE(f.folder.read("Recent.dat"), QByteArray());
        QVERIFY(form.state().CurrentVoiFile.isEmpty());
        QCOMPARE(form.LblFileName->text(), QString("(No file loaded)"));
        // Without a voice file the Actions menu is hidden and the two mode items of the tray menu
        // are disabled, so no mode can be chosen from either place.
        QVERIFY(!form.MnuActions->menuAction()->isVisible());
        QVERIFY(!form.MnuRHandsfree->isEnabled());
        QVERIFY(!form.MnuRDisable->isEnabled());
        // The state of the File menu's items is brought up to date when the menu opens; the
        // handler is called here in place of a click.
        form.MnuFile_Click();
        QVERIFY(!form.MnuRecentFiles->isEnabled());
        QVERIFY(!form.MnuDelCurrent->isEnabled());
        // The first recent item stays visible even when it has nothing to show, while the later
        // ones are hidden when empty.
        QVERIFY(form.MnuRecent[0]->isVisible());
        QVERIFY(form.MnuRecent[0]->text().isEmpty());
        const QByteArray log = f.folder.logs();
        QVERIFY2(log.startsWith("Tellwick Opened on "), log);
        QVERIFY2(log.endsWith(", Version: 1.0.0\r\n\r\n"), log);
        // Two line ends, one for the opening line and one for the blank line after it, so nothing
        // else was logged.
        QCOMPARE(log.count("\r\n"), 2);
    }

    void startReopensTheFirstRecentFileThatStillOpens()
    {
        MainWindowFixture f;
        // The layout of a voice file: "[Game]" is the profile's name, "computer" the line that
        // belongs to the profile itself, and then come pairs of a word and its command, here
        // "fire" and a single blank. The profile's own pair is kept at entry (1, 0), its first
        // word at (1, 1).
        const QString path = f.voiceFile("Games.voi", "[Game]\r\ncomputer\r\nfire\r\n \r\n");
        f.writeRecent({f.folder.file("gone.voi"), path});
        Form1 &form = f.start();
        QCOMPARE(form.state().CurrentVoiFile, path);
        QCOMPARE(form.LblFileName->text(), path);
        QVERIFY(form.MnuActions->menuAction()->isVisible());
        // The missing file is dropped from the list and the one that opened moves up to first
        // place, also on disk.
        QCOMPARE(f.recentLines(), (QStringList{path, "", "", "", "", ""}));
        const QString log = QString::fromLatin1(f.folder.logs());
        const QStringList lines = log.split("\r\n");
        // Exactly one line: a file reopened at start-up is loaded once.
        QCOMPARE(lines.filter("Voi file opened at ").size(), 1);
        QVERIFY(lines.filter("Voi file opened at ").first().endsWith(", Filename = " + path));
        const qsizetype opened = lines.indexOf(lines.filter("Voi file opened at ").first());
        // The six lines after the opening line are compared as a block, so the order counts: a
        // blank line, name and command of entry (1, 0), the same for (1, 1), and a blank line.
        QCOMPARE(lines.mid(opened + 1, 6), (QStringList{"", "AppWord(1, 0).ObName Recorded as: \"Game\"",
                                                        "AppWord(1, 0).Command Recorded as: \"computer\"",
                                                        "AppWord(1, 1).ObName Recorded as: \"fire\"",
                                                        "AppWord(1, 1).Command Recorded as: \" \"", ""}));
        // The window shows it: first profile selected, its words, no word, empty command box.
        QCOMPARE(items(form.ObApp), QStringList{"Game"});
        QCOMPARE(form.ObApp->selectedIndex(), 0);
        QCOMPARE(items(form.ObWord), QStringList{"fire"});
        // Start-up selects a profile but no word, which is why the command box below is empty.
        QCOMPARE(form.ObWord->selectedIndex(), -1);
        QVERIFY(form.Com->text().isEmpty());
    }

    void recentFileWithBlankLineBetween()
    {
        MainWindowFixture f;
        const QString a = f.voiceFile("A.voi", "");
        const QString b = f.voiceFile("B.voi", "");
        f.writeRecent({a, "", b});
        Form1 &form = f.start();
        QCOMPARE(form.state().CurrentVoiFile, a);
        // The blank line between the two paths is closed up, so the second file moves from the
        // third place to the second.
        QCOMPARE(f.recentLines(), (QStringList{a, b, "", "", "", ""}));
        QVERIFY(form.MnuRecent[1]->isVisible());
        // The items are indexed from 0, so [1] is the second recent file and [2] the first unused
        // one.
        QCOMPARE(form.MnuRecent[1]->text(), b);
        QVERIFY(!form.MnuRecent[2]->isVisible());
    }

    void menuTree()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        // The titles are taken from the menu bar itself, so a menu that was added, removed or
        // moved shows up as a difference.
        QStringList top;
        for (const QAction *a : form.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"&File", "&Edit", "&View", "&Actions", "&Microphone", "&Help"}));
        QCOMPARE(captions(form.MnuEdit), (QStringList{"&Undo", "&Redo"}));
        QCOMPARE(captions(form.MnuFile), (QStringList{"&New...", "&Open Existing", "-", "&Delete Current .voi", "-",
                                                      "&Recent Files", "-", "&Exit"}));
        QCOMPARE(captions(form.MnuView), (QStringList{"&Hide Tellwick", "Hi&story..."}));
        QCOMPARE(captions(form.MnuActions),
                 (QStringList{"&Hands Free", "&Editor", "-", "&PCS...", "Test &Word", "-", "Listening &Key...",
                              "P&rogram of App/Game...", "Fee&dback", "-", "&Train My Voice...", "&Forget My Voice"}));
        QCOMPARE(captions(form.MnuFeedback), (QStringList{"&Sounds", "Spoken &Reply"}));
        QVERIFY(!form.MnuFeedbackSounds->isChecked() && !form.MnuSpokenReply->isChecked());
        QCOMPARE(captions(form.MnuTopHelp), (QStringList{"&Help...", "&Donate", "-", "&About Tellwick..."}));
        QCOMPARE(captions(form.MnuObApp), (QStringList{"&New App/Game...", "&Edit App/Game", "-", "&Delete"}));
        QCOMPARE(captions(form.MnuObWord),
                 (QStringList{"&New Word...", "&Edit Word", "-", "&Delete", "-", "&Test Word"}));
        QCOMPARE(captions(form.MnuIconRightClick),
                 (QStringList{"Hands Free", "-", "Editor", "-", "Restore Tellwick", "-", "Exit Tellwick"}));
        // The program starts in the Disable mode, and the main menu and the tray menu must agree
        // on it.
        QVERIFY(form.MnuDisable->isChecked() && form.MnuRDisable->isChecked());
        QVERIFY(!form.MnuHandsFree->isChecked() && !form.MnuRHandsfree->isChecked());
        QCOMPARE(form.windowTitle(), QString("Tellwick"));
        QCOMPARE(form.ObApp->geometry(), QRect(8, 32, 193, 251));
        QCOMPARE(form.ObWord->geometry(), QRect(208, 32, 193, 212));
        // The second word list lies exactly over the first and is hidden at start, so a change to
        // the geometry of one has to be made to the other.
        QCOMPARE(form.ObWord2->geometry(), form.ObWord->geometry());
        QCOMPARE(form.Com->geometry(), QRect(208, 264, 193, 19));
        // The status line is below every control, and the window grew by its height.
        QCOMPARE(form.statusLine->geometry(), QRect(8, 285, 393, 18));
        QCOMPARE(form.centralWidget()->size(), QSize(410, 305));
        QCOMPARE(form.Label1->text(), QString("Command Issued:"));
        QVERIFY(!form.Com->isEnabled());
        QVERIFY(!form.ObWord2->isVisible());
        // Half a second between two looks at what was recognised. The interval is set from the
        // start, though the timer runs only in Hands Free.
        QCOMPARE(form.TmrWordFind->interval(), 500);
    }

    void selectingShowsWordsAndCommands()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        // Row 1 is "Notes"; selecting it replaces the words of "Game", which start-up had listed.
        // No word is selected then, so the command box stays disabled.
        pressOnRow(form.ObApp, 1, Qt::LeftButton);
        QCOMPARE(items(form.ObWord), (QStringList{"hello", "bye"}));
        QVERIFY(!form.Com->isEnabled());
        pressOnRow(form.ObWord, 0, Qt::LeftButton);
        QCOMPARE(form.Com->text(), QString::fromUtf16(u"Hello\u00ACcr"));
        QVERIFY(form.Com->isEnabled());
        // Both restore indexes follow the clicks and count from 0 like the rows. LoadVoiFile()
        // uses them to bring the selection back.
        QCOMPARE(form.state().RestoreAppIndex, 1);
        QCOMPARE(form.state().RestoreWordIndex, 0);
        // Disabled by hand first, so that the check below proves ShowCommand() enables the box on
        // its own.
        form.Com->setEnabled(false);
        form.general().ShowCommand("Notes", "bye");
        QVERIFY(form.Com->isEnabled());
        // The command arrives with its whole text selected.
        QCOMPARE(form.Com->selectedText(), QString("Bye"));
    }

    void reloadRestoresTheSelection()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        pressOnRow(form.ObWord, 4, Qt::LeftButton); // word 5 of Game
        pressOnRow(form.ObApp, 1, Qt::LeftButton);  // Notes has two words
        // Saved and loaded again with word index 4 left from "Game" while "Notes" is selected.
        // "Notes" ends at index 1, so the selection steps back to "bye", and index and command box
        // follow.
        QVERIFY(form.general().SaveVoiFile());
        form.general().LoadVoiFile();
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
        QCOMPARE(form.ObWord->selectedText(), QString("bye"));
        QCOMPARE(form.state().RestoreWordIndex, 1);
        QCOMPARE(form.Com->text(), QString("Bye"));
    }

    void restoreStepsBackPastTheEnd()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        // Both indexes lie past the end: with two profiles, 7 steps back to 1, and in that profile
        // with two words, 9 steps back to "bye" at index 1.
        form.state().RestoreAppIndex = 7;
        form.state().RestoreWordIndex = 9;
        form.general().LoadVoiFile();
        QCOMPARE(form.state().RestoreAppIndex, 1);
        QCOMPARE(form.ObWord->selectedText(), QString("bye"));
        // An empty file leaves nothing selected.
        f.folder.write("S.voi", "");
        form.general().LoadVoiFile();
        // With no rows at all, stepping back ends at -1, the value for no selection.
        QCOMPARE(form.state().RestoreAppIndex, -1);
        QCOMPARE(form.state().RestoreWordIndex, -1);
        QCOMPARE(form.ObApp->count(), 0);
    }

    void duplicatesShowTheFirstMatch()
    {
        MainWindowFixture f;
        // Two profiles share the name "A", and the first of them has the word "w" twice with
        // different commands.
        f.writeRecent({f.voiceFile("D.voi", "[A]\r\n\r\nw\r\nfirst\r\nw\r\nsecond\r\n[A]\r\n\r\nx\r\ny\r\n")});
        Form1 &form = f.start();
        form.showCentred();
        pressOnRow(form.ObApp, 1, Qt::LeftButton);
        // The list is filled by the profile's name, so selecting the second "A" shows the words of
        // the first, not its own "x".
        QCOMPARE(items(form.ObWord), (QStringList{"w", "w"})); // the first "A"'s words
        pressOnRow(form.ObWord, 1, Qt::LeftButton);
        // The command box looks the word up by its text as well: the second "w" is selected, and
        // the command of the first is shown.
        QCOMPARE(form.Com->text(), QString("first"));
        // The tooltip is set when the list gains the focus, so the focus is taken away and given
        // back to set it for the selected row. It shows the command of the second "w", unlike the
        // box.
        form.ObWord->clearFocus();
        form.ObWord->setFocus();
        QCOMPARE(form.ObWord->toolTip(), QString("App/Game: A, Word: w,Command: second"));
    }

    void aFreeSlotsWordsAreNeverListed()
    {
        MainWindowFixture f;
        // "[]" is a profile with an empty name, which counts as a free slot. Neither it nor its
        // word "orphan" may appear in the lists.
        f.writeRecent({f.voiceFile("E.voi", "[]\r\n\r\norphan\r\nx\r\n")});
        Form1 &form = f.start();
        QCOMPARE(form.ObApp->count(), 0);
        QCOMPARE(form.ObWord->count(), 0);
    }

    void tooltipsOnFocus()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        // The focus handlers build the tooltip from the selection at that moment, so each is
        // called again after the selection changes. Start-up has selected "Game" here.
        form.ObApp_GotFocus();
        QCOMPARE(form.ObApp->toolTip(), QString("App/Game: Game, PCS: computer"));
        // With a profile but no word selected there is nothing to describe, so the general hint is
        // shown; selecting "reload" further down replaces it with the word and its command.
        form.ObWord_GotFocus();
        QCOMPARE(form.ObWord->toolTip(),
                 QString("This is where you add voice commands for the selected Application/Game on the left. These "
                         "are the commands you will be saying, you type the keys sent to the focussed program in the "
                         "text box below"));
        form.ObWord->selectIndex(1);
        form.ObWord_GotFocus();
        QCOMPARE(form.ObWord->toolTip(), QString("App/Game: Game, Word: reload,Command: r"));
        form.Com_GotFocus();
        QCOMPARE(form.Com->toolTip(), QString("This is where you input the keystrokes to be sent to the selected "
                                              "program. See 'Help' for the list of special commands"));
        // Clearing the profile brings the general hint of the app list back.
        form.ObApp->selectIndex(-1);
        form.ObApp_GotFocus();
        QCOMPARE(form.ObApp->toolTip(),
                 QString("This is where you create Application and Games profiles, and you can add certain voice "
                         "commands to them with the Word window on the right"));
    }

    void rightClickSelectsAndOpensThePopup()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        pressOnRow(form.ObApp, 1, Qt::RightButton);
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
        // The press has to change the selection before the menu opens, or Edit and Delete would
        // act on the profile selected earlier. The list of words and the command box must have
        // followed too.
        QCOMPARE(items(form.ObWord), (QStringList{"hello", "bye"}));
        QVERIFY(form.MnuObApp->isVisible());
        QVERIFY(form.MnuAppNewApp->isEnabled() && form.MnuAppEdit->isEnabled() && form.MnuAppDelete->isEnabled());
        // An open pop-up takes the next mouse press for itself, so it is closed before the other
        // list is tried.
        closePopups();
        pressOnRow(form.ObWord, 1, Qt::RightButton);
        QCOMPARE(form.ObWord->selectedText(), QString("bye"));
        QCOMPARE(form.Com->text(), QString("Bye"));
        QVERIFY(form.MnuObWord->isVisible());
        QVERIFY(form.MnuNewWord->isEnabled() && form.MnuEditWord->isEnabled() && form.MnuDeleteWord->isEnabled());
        closePopups();
    }

    // However the mouse ends on the app list, the profile stays selected, its
    // words stay listed, and Hands Free hears them.
    void theWordsListedAreTheSelectedProfiles_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("a click below the last profile") << "below";
        QTest::newRow("a press on a profile, released below the last") << "drag";
        QTest::newRow("a right click below the last profile") << "right";
        QTest::newRow("a control-click on the selected profile") << "control";
    }
    void theWordsListedAreTheSelectedProfiles()
    {
        QFETCH(QString, gesture);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        // All positions below are in viewport coordinates, the ones in which the view delivers its
        // mouse events.
        QWidget *view = form.ObApp->viewport();
        const QPoint onGame = form.ObApp->visualItemRect(form.ObApp->item(0)).center();
        const QPoint below(onGame.x(), form.ObApp->visualItemRect(form.ObApp->item(1)).bottom() + 40);
        // These two checks guard the test itself: the point must lie inside the view and on no
        // item, or the gestures would not be about the empty area.
        QVERIFY(below.y() < view->height());
        QVERIFY(!form.ObApp->indexAt(below).isValid());
        // The drag and the control-click start on "Game", the other two gestures in the empty
        // area. Only the drag is released at a different place from where it began.
        const QPoint at = gesture == "drag" || gesture == "control" ? onGame : below;
        const Qt::MouseButton button = gesture == "right" ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers keys = gesture == "control" ? Qt::ControlModifier : Qt::NoModifier;
        QCursor::setPos(view->mapToGlobal(at));
        QTest::mousePress(view, button, keys, at);
        if (gesture == "drag") {
            QTest::mouseMove(view, below);
            QCursor::setPos(view->mapToGlobal(below));
        }
        QTest::mouseRelease(view, button, keys, gesture == "drag" ? below : at);
        QCoreApplication::processEvents();
        // The right click may have opened the list's menu, which must not be in the way of what
        // follows.
        closePopups();

        const QStringList words{"fire", "reload", "jump", "duck", "strafe"};
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        QCOMPARE(items(form.ObWord), words);
        QStringList played;
        // Commands that would be played are collected in a list instead, so no keys are sent
        // anywhere. The player is set before Hands Free is switched on.
        form.modes().setPlayer([&played](const QString &command) { played << command; });
        f.listenToSilence();
        form.MnuHandsFree->trigger();
        // Hands Free fills the second list with one phrase per listed word, so five words give
        // five phrases.
        QCOMPARE(form.ObWord2->phrases().size(), words.size());
        form.ObWord2->selectRecognised(0); // "computer fire"
        // The timer's handler is called directly, which saves waiting for its half second. Phrase
        // 0 leads to the word "fire", whose command in the sample file is a single blank, and
        // exactly that is played once.
        form.modes().TmrWordFind_Timer();
        QCOMPARE(played, QStringList{" "});
        form.MnuDisable->trigger();
    }

    void popupEnabling_data()
    {
        QTest::addColumn<bool>("fileOpen");
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("word");
        QTest::addColumn<QList<bool>>("appItems");
        QTest::addColumn<QList<bool>>("wordItems");
        // Word items: New Word, Edit Word, Delete, Test Word.
        QTest::newRow("no file") << false << true << true << QList<bool>{false, false, false}
                                 << QList<bool>{false, false, false, false};
        QTest::newRow("profile and word")
            << true << true << true << QList<bool>{true, true, true} << QList<bool>{true, true, true, true};
        QTest::newRow("profile, no word")
            << true << true << false << QList<bool>{true, true, true} << QList<bool>{true, false, false, false};
        QTest::newRow("nothing selected")
            << true << false << false << QList<bool>{true, false, false} << QList<bool>{false, false, false, false};
    }
    void popupEnabling()
    {
        QFETCH(bool, fileOpen);
        QFETCH(bool, profile);
        QFETCH(bool, word);
        QFETCH(QList<bool>, appItems);
        QFETCH(QList<bool>, wordItems);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.ObApp->selectIndex(profile ? 0 : -1);
        form.ObWord->selectIndex(word ? 0 : -1);
        // The file is taken away after the rows are selected, so this row of the data shows that a
        // missing file disables the items even though a profile and a word are still selected.
        if (!fileOpen)
            form.state().CurrentVoiFile.clear();
        // Both update functions are called directly, without opening a menu. A new profile needs
        // only an open file, a new word also a selected profile, and editing, deleting or testing
        // needs the selected item itself.
        form.UpdateAppMenu();
        form.UpdateWordMenu();
        QCOMPARE(
            (QList<bool>{form.MnuAppNewApp->isEnabled(), form.MnuAppEdit->isEnabled(), form.MnuAppDelete->isEnabled()}),
            appItems);
        QCOMPARE((QList<bool>{form.MnuNewWord->isEnabled(), form.MnuEditWord->isEnabled(),
                              form.MnuDeleteWord->isEnabled(), form.MnuTestWordPopup->isEnabled()}),
                 wordItems);
    }

    void openExisting()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        const QString path = f.voiceFile("Mine.voi", SampleVoiceFile);
        // No file name is queued, which the scripted dialog reports as a cancel. The dialog was
        // still shown, so its filter is recorded, but nothing is opened or logged.
        form.MnuOpen_Click(); // cancelled
        QCOMPARE(f.dialogs.fileFilters, QStringList{"Voice Files (*.voi)|*.voi|All Files (*.*)|*"});
        QVERIFY(form.state().CurrentVoiFile.isEmpty());
        QVERIFY(!f.folder.logs().contains("Voi file opened at"));
        f.dialogs.fileNames = {path};
        form.MnuOpen_Click();
        QCOMPARE(form.state().CurrentVoiFile, path);
        QCOMPARE(items(form.ObApp), (QStringList{"Game", "Notes"}));
        // Nothing was reopened at start-up, so this first open runs twice.
        QCOMPARE(QString::fromLatin1(f.folder.logs()).split("\r\n").filter("Voi file opened at ").size(), 2);
        // A file opened by hand goes to the head of the recent list, which in turn enables the
        // Recent Files item below.
        QCOMPARE(f.recentLines().first(), path);
        form.MnuFile_Click();
        QVERIFY(form.MnuRecentFiles->isEnabled());
        QVERIFY(form.MnuDelCurrent->isEnabled());
    }

    void openStartsInTheFolderOfTheUsersFiles()
    {
        MainWindowFixture f;
        const ProgramFolder user(QStringLiteral("home/tellwick"));
        // A second folder stands in for the user's own. It is handed over before start(), and the
        // dialog must begin there and not in the program's folder.
        f.dataFolder = user.path();
        Form1 &form = f.start();
        form.MnuOpen_Click();
        QCOMPARE(f.dialogs.fileFolders, QStringList{user.path()});
    }

    void aPathTheCodePageCannotHoldOpensButIsNotRemembered()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        const QString path = f.voiceFile(QStringLiteral("Игра.voi"), SampleVoiceFile);
        f.dialogs.fileNames = {path};
        form.MnuOpen_Click();
        // The name does not fit the code page in which the recent list is stored, yet the file
        // itself opens; only remembering it fails, and the message names the first character that
        // did not fit.
        QCOMPARE(form.state().CurrentVoiFile, path);
        QCOMPARE(items(form.ObApp), (QStringList{"Game", "Notes"})); // open for this run
        QVERIFY2(f.dialogs.texts().filter(QStringLiteral("cannot keep \"") + path).size() >= 1,
                 qPrintable(f.dialogs.texts().join('\n')));
        QVERIFY(f.dialogs.texts().filter(QStringLiteral("the character \"И\"")).size() >= 1);
        QVERIFY(!f.folder.read("Recent.dat").contains('?')); // never stored as question marks
        // Slots count from 1, so this is the head of the list, where an opened file would normally
        // be.
        QVERIFY(form.state().RecentFiles.slot(1).isEmpty());
    }

    void recentItems()
    {
        MainWindowFixture f;
        // Empty files are enough, because only the order of the paths matters here.
        const QStringList paths{f.voiceFile("1.voi", ""), f.voiceFile("2.voi", ""), f.voiceFile("3.voi", ""),
                                f.voiceFile("4.voi", ""), f.voiceFile("5.voi", "")};
        f.writeRecent(paths);
        Form1 &form = f.start();
        // The handler counts from 1, so 3 means paths[2]. The chosen file moves to the front and
        // the others keep their order: 3, 1, 2, 4, 5.
        form.MnuRecent_Click(3);
        QCOMPARE(form.state().CurrentVoiFile, paths[2]);
        QCOMPARE(f.recentLines().mid(0, 5), (QStringList{paths[2], paths[0], paths[1], paths[3], paths[4]}));
        QCOMPARE(form.MnuRecent[0]->text(), paths[2]);
        // A file opened from outside the full list pushes out the fifth.
        const QString other = f.voiceFile("other.voi", "");
        f.dialogs.fileNames = {other};
        form.MnuOpen_Click();
        QCOMPARE(f.recentLines().mid(0, 5), (QStringList{other, paths[2], paths[0], paths[1], paths[3]}));
        // A file deleted outside the program leaves the list at the next File menu.
        QFile::remove(paths[0]);
        // Opening the File menu drops files that no longer exist and closes the gap, so the fifth
        // item becomes empty and is hidden.
        form.MnuFile_Click();
        QCOMPARE(f.recentLines().mid(0, 5), (QStringList{other, paths[2], paths[1], paths[3], ""}));
        QVERIFY(!form.MnuRecent[4]->isVisible());
    }

    void deleteCurrentAsksTwice()
    {
        MainWindowFixture f;
        const QString path = f.voiceFile("S.voi", SampleVoiceFile);
        const QString other = f.voiceFile("O.voi", "");
        f.writeRecent({path, other});
        Form1 &form = f.start();
        // One answer for each question, in order. The second No must be enough to keep the file,
        // although the first question was answered with Yes.
        f.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::No};
        form.MnuDelCurrent_Click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(f.dialogs.messages.size(), 2);
        const MessageRequest first = f.dialogs.messages[0];
        QCOMPARE(first.text, "Are you sure you wish to delete the file \"" + path + "\"?");
        QCOMPARE(first.caption, QString("Confirm delete"));
        QCOMPARE(first.buttons, MessageButtons::YesNo);
        QCOMPARE(first.defaultAnswer, MessageAnswer::Yes);
        QCOMPARE(first.icon, MessageIcon::None);
        QCOMPARE(f.dialogs.messages[1].text,
                 "Last Chance. Are you ABSOLUTELY sure that you wish to delete the file \"" + path + "\"?");

        // New answers for a second attempt, since the first two are used up.
        f.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
        form.MnuDelCurrent_Click();
        QVERIFY(!QFile::exists(path));
        // The other recent file moves up in the list but is not opened in place of the deleted
        // one; the window goes back to its state without a file.
        QVERIFY(form.state().CurrentVoiFile.isEmpty());
        QCOMPARE(form.LblFileName->text(), QString("(No file loaded)"));
        QCOMPARE(form.ObApp->count(), 0);
        QCOMPARE(form.ObWord->count(), 0);
        QVERIFY(form.Com->text().isEmpty());
        QVERIFY(!form.MnuActions->menuAction()->isVisible());
        QCOMPARE(f.recentLines().mid(0, 5), (QStringList{other, "", "", "", ""}));
        form.MnuFile_Click();
        QVERIFY(!form.MnuDelCurrent->isEnabled());
    }

    void unreadableVoiceFileIsReportedNotCrashed()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        // A path that was never created, given as if chosen in the dialog, so the load fails after
        // the choice has been made.
        f.dialogs.fileNames = {f.folder.file("never there.voi")};
        form.MnuOpen_Click();
        QCOMPARE(form.ObApp->count(), 0);
        QVERIFY(!f.dialogs.messages.isEmpty());
        QVERIFY(f.dialogs.messages.last().text.contains("never there.voi"));
        QCOMPARE(f.recentLines().first(), QString()); // pruned again
    }

    void onlyRegularFilesAreOpened()
    {
        MainWindowFixture f;
        // Opening a pipe that nobody writes to would wait for ever, and /dev/zero would never
        // reach an end, so the kind of file has to be checked before any reading starts.
        const Fifo fifo(f.folder.file("pipe.voi"));
        QVERIFY(fifo.created());
        const QString real = f.voiceFile("Real.voi", SampleVoiceFile);
        f.writeRecent({fifo.path(), "/dev/zero", real});
        Form1 &form = f.start();
        QCOMPARE(form.state().CurrentVoiFile, real); // the pipe and the device were pruned, without a wait
        QCOMPARE(f.recentLines().mid(0, 2), (QStringList{real, ""}));
        // At start-up such entries are dropped from the recent list without a word; the message is
        // kept for a path the user has just chosen, as in the loop below.
        QVERIFY(f.dialogs.messages.isEmpty());
        for (const QString &path : {fifo.path(), QString("/dev/zero")}) {
            f.dialogs.fileNames = {path};
            form.MnuOpen_Click();
            // The chosen path becomes the current one although nothing could be read from it,
            // while the recent list keeps the real file at its head.
            QCOMPARE(form.state().CurrentVoiFile, path);
            QCOMPARE(form.ObApp->count(), 0);
            QCOMPARE(f.dialogs.messages.last().text,
                     "Tellwick could not read the voice file \"" + path + "\": Not a regular file");
            QCOMPARE(f.recentLines().first(), real);
        }
    }

    void filesFromOtherEditorsKeepTheirProfiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved"); // after an edit that changes nothing
        // Without its three-byte mark the content is the plain sample, so after saving the file
        // must be equal to the sample byte for byte.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + SampleVoiceFile << SampleVoiceFile;
        // The saved form has one byte per character: C3 A9 becomes E9, and C2 AC becomes AC. The
        // literal is split after the AC byte because the "c" of "cr" is a hex digit and would
        // otherwise be read as part of the escape.
        QTest::newRow("UTF-8 mark, UTF-8 text") << QByteArray("\xEF\xBB\xBF[Caf\xC3\xA9]\r\n\r\nw\r\n\xC2\xAC"
                                                              "cr\r\n")
                                                << QByteArray("[Caf\xE9]\r\n\r\nw\r\n\xAC"
                                                              "cr\r\n");
        QTest::newRow("UTF-8 without a mark") << QByteArray("[Caf\xC3\xA9]\r\n\r\nw\r\n\xC2\xAC"
                                                            "cr\r\n")
                                              << QByteArray("[Caf\xE9]\r\n\r\nw\r\n\xAC"
                                                            "cr\r\n");
        const QString text = QString::fromUtf16(u"[Caf\u00e9]\r\n\r\nw\r\n\u00ACcr\r\n");
        // Two bytes for each UTF-16 unit, copied in the order the machine stores them; this agrees
        // with the mark FF FE on a little-endian machine. The length is given explicitly because
        // half of most units is a zero byte, at which a C string would end.
        QTest::newRow("UTF-16 mark") << QByteArray("\xFF\xFE") +
                                            QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                                     << QByteArray("[Caf\xE9]\r\n\r\nw\r\n\xAC"
                                                   "cr\r\n");
    }
    void filesFromOtherEditorsKeepTheirProfiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("Other.voi", bytes)});
        Form1 &form = f.start();
        // The list may be empty if the file was misread, so the item is checked before its text is
        // taken; an empty name then fails the next check instead of crashing.
        const QString first = form.ObApp->item(0) ? form.ObApp->item(0)->text() : QString();
        QVERIFY2(first == "Game" || first == QString::fromUtf16(u"Caf\u00e9"), qPrintable(first));
        QVERIFY(f.dialogs.messages.isEmpty());
        // Saved without any change, so differences from the input come from the encoding alone.
        QVERIFY(form.general().SaveVoiFile());
        QCOMPARE(f.folder.read("Other.voi"), saved); // written in the code page, without a mark
    }

    void whatTheTableCannotShowIsToldAtLoad()
    {
        MainWindowFixture f;
        // One fault of each kind: "stray" stands ahead of the first profile, and "[]" has no name
        // but has words. The mark added below makes the file UTF-8, and the last command is a
        // letter that the code page lacks.
        const QByteArray bytes = "stray\r\nx\r\n[A]\r\np\r\n[]\r\n\r\norphan\r\nx\r\n";
        f.writeRecent({f.voiceFile("Odd.voi", QByteArray("\xEF\xBB\xBF") + bytes + "w\r\n\xC5\x82\r\n")});
        Form1 &form = f.start();
        QCOMPARE(items(form.ObApp), QStringList{"A"});
        // All three findings arrive in one message, not in three.
        QCOMPARE(f.dialogs.messages.size(), 1);
        const QString told = f.dialogs.messages[0].text;
        QVERIFY2(told.contains("Odd.voi"), qPrintable(told));
        QVERIFY2(told.contains("1 word(s) ahead of the first App/Game"), qPrintable(told));
        QVERIFY2(told.contains("1 App/Game profile(s) without a name (\"[]\"), with their words"), qPrintable(told));
        QVERIFY2(told.contains("1 character(s) that Tellwick's code page lacks"), qPrintable(told));
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Warning);
    }

    void leftoversOfAnInterruptedSaveAreTidiedAtTheNextSave()
    {
        MainWindowFixture f;
        const QString path = f.voiceFile("S.voi", SampleVoiceFile);
        setModified(path, QDateTime::currentDateTime().addSecs(-3600)); // saved an hour ago
        f.writeRecent({path});
        QVERIFY2(!QStandardPaths::findExecutable("strace").isEmpty(), "strace is needed (scripts/packages.txt)");
        // The interrupted save leaves its temporary file behind and the voice file as it was,
        // because the process died before the rename.
        QVERIFY(killedAtRename(path, "[Game]\r\ncomputer\r\nfire\r\nf\r\n"));
        // The leftover's name begins with a dot, so it is found only when hidden files are asked
        // for.
        const QStringList left =
            QDir(f.folder.path()).entryList({".S.voi.tellwick-save-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        QCOMPARE(f.folder.read("S.voi"), SampleVoiceFile);
        // The user's own files beside it stay, whatever they hold and however new
        // they are: a backup, a friend's copy, names of six letters.
        const QByteArray written = "[Other]\r\n\r\n";
        // Near misses on purpose: names that merely begin with the voice file's name, and one
        // shaped exactly like a leftover but belonging to T.voi. Only the leftover of S.voi itself
        // may be removed.
        const QStringList kept{"S.voi.backup", "S.voi.friend", "S.voi.QnGWPO",
                               "S.voi.readme", "T.voi.QnGWPO", ".T.voi.tellwick-save-QnGWPO"};
        QVERIFY(f.folder.write("S.voi.backup", SampleVoiceFile));
        QVERIFY(f.folder.write("S.voi.friend", written));
        QVERIFY(f.folder.write("S.voi.QnGWPO", written));
        QVERIFY(f.folder.write("S.voi.readme", "notes on my games\r\n"));
        QVERIFY(f.folder.write("T.voi.QnGWPO", written));
        QVERIFY(f.folder.write(".T.voi.tellwick-save-QnGWPO", written)); // another file's

        Form1 &form = f.start();
        QCOMPARE(items(form.ObApp), (QStringList{"Game", "Notes"}));
        QVERIFY(f.folder.exists(left[0])); // a load leaves it
        // Entry (2, 0) holds the second profile's own pair, so this text ends up on the line below
        // "[Notes]", which the last check looks for.
        form.state().AppWord.entry(2, 0).Command = "notes";
        QVERIFY(form.general().SaveVoiFile());
        QVERIFY(!f.folder.exists(left[0]));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo(f.folder.file(name)).exists(), qPrintable(name));
        QVERIFY(f.folder.read("S.voi").contains("[Notes]\r\nnotes\r\n"));
    }

    // A voice file with a line far longer than anyone types (63 MiB of NUL
    // bytes as a profile's name kept the window from showing for minutes) is
    // told of once, not listed, and never saved over.
    void aVoiceFileWithAnEndlessLineIsLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("63 MiB of NUL bytes as a name") << "[" + QByteArray(63 * 1024 * 1024, '\0') + "]\r\n\r\n";
        // The limit itself is still allowed; one character more is the shortest line that must be
        // turned down. The first row of the data tests a name, this one a command.
        QTest::newRow("a command one character too long")
            << "[Game]\r\n\r\nfire\r\n" + QByteArray(MaxVoiceFileLine + 1, 'x') + "\r\n";
    }
    void aVoiceFileWithAnEndlessLineIsLeftAsItIs()
    {
        QFETCH(QByteArray, bytes);
        MainWindowFixture f;
        const QString path = f.voiceFile("Long.voi", bytes);
        f.writeRecent({path});
        Form1 &form = f.start();
        QCOMPARE(form.ObApp->count(), 0);
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text,
                 QString("Tellwick did not read the voice file \"%1\": it has a line of more than 65536 characters, "
                         "far more than any name, word or command. Tellwick leaves the file as it is; mend it in "
                         "another editor first.")
                     .arg(path));
        // A change is made in memory so that there is something to save. The save must still be
        // refused, or the file's contents, which were not read, would be lost.
        form.state().AppWord.entry(1, 0).ObName = "New";
        QVERIFY(!form.general().SaveVoiFile());
        QCOMPARE(f.folder.read("Long.voi"), bytes);
    }

    void failedSaveIsReportedAndTheFileStaysWhole()
    {
        MainWindowFixture f;
        const QString path = f.voiceFile("S.voi", SampleVoiceFile);
        f.writeRecent({path});
        Form1 &form = f.start();
        // Another program put a folder where the file's new contents must go.
        QFile::remove(path);
        // A folder under the file's name makes the final replacement fail, even for a user who may
        // write anywhere.
        QVERIFY(QDir().mkdir(path));
        form.state().AppWord.entry(1, 0).ObName = "Changed";
        // Collects the text of the log files each time it is called, so the same function serves
        // before and after the save that works.
        const auto logs = [&] {
            QByteArray all;
            for (const QString &name : QDir(f.folder.file("Logs")).entryList(QDir::Files))
                all += f.folder.read("Logs/" + name);
            return all;
        };
        QVERIFY(!form.general().SaveVoiFile());
        QVERIFY(f.dialogs.messages.last().text.contains(path));
        // The failed save has not removed or replaced what stood in its way.
        QVERIFY(QFileInfo(path).isDir());
        // The log says nothing was saved, because nothing was.
        QVERIFY2(!logs().contains("Saved Line"), logs().constData());
        QVERIFY(QDir().rmdir(path));
        f.dialogs.answers = {MessageAnswer::No}; // gone since the load: saved again
        QVERIFY(form.general().SaveVoiFile());
        // The same change is still in memory after the failure, and now it is saved and logged.
        // The log lines must therefore be written only once the file is in place.
        QVERIFY(logs().contains("Saved Line AppWord(1, 0).ObName = [Changed]\r\n"));
    }

    void commandBoxInsertsCodesAtTheCursor()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // No word is selected after start-up, so the box is disabled and has to be enabled by hand
        // to take a right-click.
        form.Com->setEnabled(true);
        form.Com->setText(QStringLiteral("ab"));
        // A right-click in the box, its text all selected as the box's focus leaves it.
        form.Com->selectAll();
        const QPoint at = form.Com->rect().center();
        // The place clicked depends on the font, so the expected text is computed from the box's
        // own answer for that point. This has to happen before the menu changes the text.
        QString expected = form.Com->text();
        expected.insert(form.Com->cursorPositionAt(at), QStringLiteral("\u00ACcr"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.Com->mapToGlobal(at));
        // The event is delivered directly and the call returns when it has been handled, so the
        // menu has to open without blocking; otherwise the lines below would not be reached while
        // it is up.
        QApplication::sendEvent(form.Com, &event);
        QMenu *menu = nullptr;
        // The assignment is part of the condition, so each try looks for the pop-up again until
        // one is open.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
        QStringList captions;
        QMenu *codes = nullptr;
        for (QAction *a : menu->actions()) {
            captions << a->text();
            // The submenu is found by its having a menu, not by its caption. If several items had
            // one, the last would be taken.
            if (a->menu())
                codes = a->menu();
        }
        QVERIFY(captions.contains(QStringLiteral("Record &Keys...")));
        QVERIFY(captions.contains(QStringLiteral("Insert &Code")));
        QVERIFY(codes);
        // Every code with its meaning, the mouse's too.
        QCOMPARE(codes->actions().size(), int(commandCodes().size()));
        QAction *enter = nullptr;
        // The tab after the code is part of the match, so a longer code that begins with the same
        // letters is not mistaken for this one.
        for (QAction *a : codes->actions())
            if (a->text().startsWith(QStringLiteral("\u00ACcr\t")))
                enter = a;
        QVERIFY(enter);
        // Kept in a variable because actions() returns a new list at each call, and begin() and
        // end() must come from the same one.
        const QList<QAction *> items = codes->actions();
        QVERIFY(std::any_of(items.begin(), items.end(),
                            [](QAction *a) { return a->text().startsWith(QStringLiteral("\u00ACml\t")); }));
        enter->trigger();
        closePopups();
        // At the place clicked, and the text that was selected is kept.
        QCOMPARE(form.Com->text(), expected);
    }

    void helpMenu()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        RecordingDocumentOpener opener;
        form.setDocumentOpener(&opener);
        const QString html = f.folder.file("Readme (Html)/index.htm");
        // The Html page is refused, so Help falls back to the text readme: two requests in that
        // order and, as one of them was accepted, no message.
        opener.refused = {html};
        form.MnuHelp->trigger();
        using R = RecordingDocumentOpener::Request;
        QCOMPARE(opener.requests, (QList<R>{{R::Document, html}, {R::Document, f.folder.file("Readme.txt")}}));
        opener.requests.clear();
        form.MnuDonate->trigger();
        QCOMPARE(opener.requests.size(), 1);
        // A web page is asked for as an address and not as a document, which is why the kind is
        // recorded with each request.
        QCOMPARE(opener.requests[0].kind, R::Address);
        QVERIFY(opener.requests[0].target.startsWith("https://"));
        QVERIFY(f.dialogs.messages.isEmpty());

        form.showCentred();
        form.MnuAbout->trigger();
        // The main window is locked while the credits are shown, and a click on them must both
        // hide them and unlock it.
        QVERIFY(!form.isEnabled());
        QVERIFY(form.credits() && form.credits()->isVisible());
        QTest::mouseClick(form.credits(), Qt::LeftButton);
        QVERIFY(form.isEnabled());
        QVERIFY(!form.credits()->isVisible());
    }

    void oversizedFileIsToldOnce()
    {
        MainWindowFixture f;
        // The blank line after the name is the profile's own, and each word is followed by an
        // empty command, so the loop adds exactly one word per round.
        QByteArray bytes("[Many]\r\n\r\n");
        for (int w = 1; w <= 1030; ++w)
            bytes += "w" + QByteArray::number(w) + "\r\n\r\n";
        f.writeRecent({f.voiceFile("Big.voi", bytes)});
        Form1 &form = f.start();
        // The table holds 1024 words for a profile. Of the 1030 in the file, 1030 - 1024 = 6 are
        // left out, the number the message has to give.
        QCOMPARE(form.ObWord->count(), 1024);
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.dialogs.messages[0].text.contains("Big.voi"));
        QVERIFY(f.dialogs.messages[0].text.contains("6 word(s)"));
        // Loading the same file again leaves out the same words, but the user has been told
        // already, so the count of messages stays at 1.
        form.general().LoadVoiFile();
        QCOMPARE(f.dialogs.messages.size(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need; the moc code for the class above
// has to be included in this same .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
