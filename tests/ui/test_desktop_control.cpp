// The listening key and the profiles that follow the focused program, on the
// real main window with stand-in desktop backends; and their two files.
#include "MainWindowFixture.h"
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"
#include "recognition/Modes.h"
#include "ui/desktop/DesktopControl.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

namespace {

// Grabs, suspensions and resumptions go into one list, so a test can compare their order in a
// single check. press() and lift() emit the signals directly, without any X event.
class FakeHotkey : public GlobalHotkey {
public:
    QString error; // what the next grab answers
    QStringList grabs;
    // The entry tells how the key was asked for: F12 as a toggle gives "F12", Home for push to
    // talk gives "Home held". A grab that answers with an error is recorded too.
    QString grab(const NamedKey &key, bool hold) override
    {
        grabs << QString::fromLatin1(key.name) + (hold ? QStringLiteral(" held") : QString());
        return error;
    }
    void release() override {}
    void suspend() override { grabs << QStringLiteral("suspended"); }
    void resume() override { grabs << QStringLiteral("resumed"); }
    void press() { emit pressed(); }
    void lift() { emit released(); }
};

// The focus can be learned in two ways, by asking focusedProgram() or from the focusChanged
// signal. They are set apart here, so a test can make the two disagree.
class FakeWatcher : public FocusWatcher {
public:
    QStringList now; // what focusedProgram() answers
    bool start() override { return true; }
    QStringList focusedProgram() override { return now; }
    void focus(const QStringList &names) { emit focusChanged(names); }
};

// Game, at index 0, has a word that is spoken before its commands, so its phrases are "computer
// fire" and "computer reload". Notes, at index 1, has none, so its phrase is just "hello". Empty,
// at index 2, has no words at all.
const QByteArray GamesFile = "[Game]\r\ncomputer\r\nfire\r\nF\r\nreload\r\nR\r\n"
                             "[Notes]\r\n\r\nhello\r\nH\r\n[Empty]\r\n\r\n";

struct DesktopFixture : MainWindowFixture {
    FakeHotkey *hotkey = nullptr;
    FakeWatcher *watcher = nullptr;

    // The files are written before start(), so the window finds them when it loads. An empty
    // argument leaves that file out, which is how a test starts without a listening key or without
    // programs.
    Form1 &startWith(const QByteArray &keyFile, const QByteArray &programsFile = {})
    {
        writeRecent({voiceFile("Games.voi", GamesFile)});
        if (!keyFile.isEmpty())
            folder.write("Listening Key.dat", keyFile);
        if (!programsFile.isEmpty())
            folder.write("Programs.dat", programsFile);
        start([this](Form1 &f) { useStandIns(f); });
        form->show(); // the activation opens the voice file
        // The activation arrives as an event, so the event loop has to run before the voice file
        // is open. Without the wait a test would find no profiles.
        QTest::qWaitFor([this] { return !form->state().CurrentVoiFile.isEmpty(); });
        listenToSilence();
        return *form;
    }

    // The desktop backends the window starts with: stand-ins the test drives.
    void useStandIns(Form1 &f, const QString &grabError = {})
    {
        // The raw pointers are taken and the error is set before the hand-over: after std::move
        // both unique_ptrs are empty, and a grab made while the window loads must already get the
        // error.
        auto ownHotkey = std::make_unique<FakeHotkey>();
        auto ownWatcher = std::make_unique<FakeWatcher>();
        ownHotkey->error = grabError;
        hotkey = ownHotkey.get();
        watcher = ownWatcher.get();
        f.desktop().useBackends(std::move(ownHotkey), std::move(ownWatcher));
    }

    // The menu's tick and the recogniser have to agree; a mode that is only shown in the menu does
    // not count.
    bool handsFree() const { return form->MnuHandsFree->isChecked() && form->ObWord2->listening(); }
};

} // namespace

// Qt Test runs a slot ending in _data first and then the test of that name once for each row. The
// tests share no state: each builds its own folder, profiles or fixture.
class TestDesktopControl : public QObject {
    Q_OBJECT
private slots:
    // The first line names the key and the second its use. A missing or unknown use falls back to
    // a toggle, while an unknown key name gives no key at all.
    void listeningKeyFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("pushToTalk");
        QTest::newRow("toggle") << QByteArray("F12\r\nToggle\r\n") << "F12" << false;
        QTest::newRow("push to talk") << QByteArray("Scroll Lock\r\nPush to talk\r\n") << "Scroll Lock" << true;
        QTest::newRow("key alone is a toggle") << QByteArray("Pause\r\n") << "Pause" << false;
        QTest::newRow("unknown use is a toggle") << QByteArray("F9\r\nhold\r\n") << "F9" << false;
        QTest::newRow("unknown key is none") << QByteArray("Caps Lock\r\nToggle\r\n") << "" << false;
        QTest::newRow("key names are exact") << QByteArray("f12\r\nToggle\r\n") << "" << false;
        QTest::newRow("empty file") << QByteArray() << "" << false;
        // As other editors save it.
        QTest::newRow("with a UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                         "F12\r\nPush to talk\r\n")
                                           << "F12" << true;
        QTest::newRow("LF only") << QByteArray("Home\nPush to talk\n") << "Home" << true;
        QTest::newRow("CR only") << QByteArray("Home\rPush to talk\r") << "Home" << true;
        // U+FEFF in front is the byte order mark, stored in this machine's own order. The text has
        // 19 units, so 38 bytes are passed with their length: the zero bytes inside would
        // otherwise end the array early.
        const QString utf16 = QChar(0xFEFF) + QString("F8\r\nPush to talk\r\n");
        QTest::newRow("UTF-16 with its mark")
            << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) << "F8" << true;
        // The key is taken from the first line that is not blank, and its trailing spaces do not
        // make it an unknown name.
        QTest::newRow("a blank line first, spaces after the key")
            << QByteArray("\r\nEnd  \r\nToggle\r\n") << "End" << false;
    }
    void listeningKeyFile()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        folder.write("Listening Key.dat", bytes);
        const ListeningKeySetting setting = loadListeningKey(folder.file("Listening Key.dat"));
        QFETCH(QString, key);
        QFETCH(bool, pushToTalk);
        QCOMPARE(setting.key, key);
        QCOMPARE(setting.use == ListeningKeyUse::PushToTalk, pushToTalk);
    }

    void listeningKeyIsKeptInItsFile()
    {
        ProgramFolder folder;
        const QString path = folder.file("Listening Key.dat");
        QCOMPARE(loadListeningKey(path), ListeningKeySetting{}); // no file: no key
        const ListeningKeySetting setting{QStringLiteral("Page Down"), ListeningKeyUse::PushToTalk};
        // The result tests false when the save succeeded, so the negation checks success. save()
        // and change() of ProgramProfiles are checked in the same way below.
        QVERIFY(!saveListeningKey(path, setting));
        QCOMPARE(folder.read("Listening Key.dat"), QByteArray("Page Down\r\nPush to talk\r\n"));
        QCOMPARE(loadListeningKey(path), setting);
    }

    // Programs.dat as other editors save it: every entry is read.
    void programsFileAsEditorsSaveIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("as Tellwick writes it") << QByteArray("Game\r\ndoom.exe\r\nNotes\r\ngedit\r\n");
        QTest::newRow("LF only") << QByteArray("Game\ndoom.exe\nNotes\ngedit\n");
        QTest::newRow("with a UTF-8 mark") << QByteArray("\xEF\xBB\xBFGame\r\ndoom.exe\r\nNotes\r\ngedit\r\n");
        // Entries are pairs of lines, a profile and then its program. If a blank line counted, the
        // second pair would be an empty name with "Notes", and gedit would become a profile.
        QTest::newRow("blank lines between entries") << QByteArray("Game\r\ndoom.exe\r\n\r\nNotes\r\ngedit\r\n\r\n");
        // The last line has no line end and must still count, or Notes would lose its program.
        QTest::newRow("CR only, no end") << QByteArray("Game\rdoom.exe\rNotes\rgedit");
        // The entry with the two-byte letter stands between the two that are checked: it must not
        // disturb its neighbours. How its own name is read is not tested here.
        QTest::newRow("UTF-8 without a mark")
            << QByteArray("Game\r\ndoom.exe\r\nCaf\xC3\xA9\r\nx\r\nNotes\r\ngedit\r\n");
    }
    void programsFileAsEditorsSaveIt()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        folder.write("Programs.dat", bytes);
        ProgramProfiles programs;
        // load() returns the text to show the user, so an empty string means that the file was
        // read.
        QCOMPARE(programs.load(folder.file("Programs.dat")), QString());
        QCOMPARE(programs.programOf("Game"), QString("doom.exe"));
        QCOMPARE(programs.programOf("Notes"), QString("gedit"));
    }

    // A file over its limits is told of once and left as it is: never read
    // for minutes, never replaced.
    void stateFilesOverTheirLimits_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("limit");
        // An entry takes 6 bytes and the digits of its number, so the 400,000 entries come to
        // 4,688,890 bytes. They are also 800,000 lines, yet the size is the limit that is told.
        QByteArray many;
        for (int i = 0; i < 400000; ++i)
            many += "P" + QByteArray::number(i) + "\r\nx\r\n";
        QTest::newRow("Programs.dat of 400,000 entries") << "Programs.dat" << many << "it is larger than";
        // One entry over the maximum, each only 4 bytes long, so that the number of lines is what
        // stops the reading and not the size of the file.
        QByteArray lines;
        for (int i = 0; i < ProgramProfiles::MaxEntries + 1; ++i)
            lines += "P\nx\n";
        QTest::newRow("Programs.dat of too many lines") << "Programs.dat" << lines << "it has more than 200000 lines";
        QTest::newRow("Programs.dat with one long line")
            << "Programs.dat" << QByteArray(5000, 'x') << "it has a line of more than 4096 characters";
        QTest::newRow("Listening Key.dat of one long line")
            << "Listening Key.dat" << QByteArray(300, 'F') << "it has a line of more than 256 characters";
    }
    void stateFilesOverTheirLimits()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, limit);
        ProgramFolder folder;
        folder.write(file, bytes);
        QString told;
        if (file == "Programs.dat") {
            ProgramProfiles programs;
            told = programs.load(folder.file(file));
        } else {
            // The return value is the setting, so the text for the user comes back through the
            // second argument.
            loadListeningKey(folder.file(file), &told);
        }
        // Only the start of the message is compared, so a row can leave out what follows, such as
        // the figure after "it is larger than".
        QVERIFY2(told.startsWith("Tellwick did not read its file \"" + folder.file(file) + "\": " + limit),
                 qPrintable(told));
        QCOMPARE(folder.read(file), bytes);
    }

    // Another Tellwick kept a program in the file since this one read it: both are kept.
    void aProgramKeptByAnotherTellwickStays()
    {
        ProgramFolder folder;
        const QString path = folder.file("Programs.dat");
        folder.write("Programs.dat", "Game\r\ndoom.exe\r\n");
        ProgramProfiles mine;
        QCOMPARE(mine.load(path), QString());
        ProgramProfiles theirs;
        QCOMPARE(theirs.load(path), QString());
        QVERIFY(!theirs.change(path, "Notes", "gedit"));
        // mine was loaded when the file held Game alone. change() has to take in the file's
        // present entries before it writes; saving only what mine remembers would drop the Notes
        // entry that theirs has just added.
        QVERIFY(!mine.change(path, "Mail", "thunderbird"));
        QCOMPARE(folder.read("Programs.dat"),
                 QByteArray("Game\r\ndoom.exe\r\nNotes\r\ngedit\r\nMail\r\nthunderbird\r\n"));
        // A change of the same size, other bytes: still taken in.
        folder.write("Programs.dat", "Game\r\nquake\r\nNotes\r\ngedit\r\nMail\r\nthunderbird\r\n");
        // theirs still remembers doom.exe and has never seen Mail. The change must set Notes and
        // keep the other two entries as the file now has them.
        QVERIFY(!theirs.change(path, "Notes", "kate"));
        QCOMPARE(theirs.programOf("Game"), QString("quake"));
        QCOMPARE(folder.read("Programs.dat"), QByteArray("Game\r\nquake\r\nNotes\r\nkate\r\nMail\r\nthunderbird\r\n"));
    }

    void programMatching_data()
    {
        QTest::addColumn<QStringList>("focused");
        QTest::addColumn<QString>("profile");
        // Game names doom.exe, Notes names Gedit, Other names gedit too.
        QTest::newRow("class name, other case") << QStringList{"gedit", "GEDIT"} << "Notes";
        // The case is ignored and the ending may be missing from the focused name: "Doom" matches
        // the "doom.exe" kept for Game.
        QTest::newRow("the executable without .exe") << QStringList{"Doom"} << "Game";
        // A focused program comes with several names and one match is enough. Here the window
        // class matches nothing and the second name decides.
        QTest::newRow("the executable with .exe") << QStringList{"DoomWindowClass", "DOOM.EXE"} << "Game";
        QTest::newRow("a name nobody names") << QStringList{"xterm", "XTerm", "xterm"} << "";
        QTest::newRow("part of a name is not the name") << QStringList{"doom2.exe", "edit"} << "";
        QTest::newRow("nothing focused") << QStringList{} << "";
    }
    void programMatching()
    {
        QFETCH(QStringList, focused);
        ProgramProfiles programs;
        programs.setProgram("Game", "doom.exe");
        programs.setProgram("Notes", "Gedit");
        // Names the same program as Notes, in other case, so the gedit row has two candidates and
        // shows which one is chosen.
        programs.setProgram("Other", "gedit");
        // The first profile of the list wins.
        QFETCH(QString, profile);
        QCOMPARE(programs.profileFor(focused, {"Game", "Notes", "Other"}), profile);
    }

    void programsAreKeptInTheirOwnFile()
    {
        ProgramFolder folder;
        const QString path = folder.file("Programs.dat");
        ProgramProfiles programs;
        programs.setProgram("Game", "doom.exe");
        programs.setProgram("Caf\u00e9", "XTerm");
        programs.setProgram("Game", "quake.exe"); // a profile has one program
        programs.setProgram("Gone", "x");
        programs.setProgram("Gone", ""); // and none forgets it
        QVERIFY(!programs.save(path));
        // Game is set again after Café was added but keeps its first place, so a new program
        // replaces the old one where it stands. The é is written as the single byte E9, and Gone
        // leaves no lines behind.
        QCOMPARE(folder.read("Programs.dat"), QByteArray("Game\r\nquake.exe\r\nCaf\xe9\r\nXTerm\r\n"));
        ProgramProfiles again;
        again.load(path);
        QCOMPARE(again.programOf("Game"), QString("quake.exe"));
        QCOMPARE(again.programOf("Caf\u00e9"), QString("XTerm"));
        QCOMPARE(again.programOf("Gone"), QString());
    }

    // A toggle key changes the mode and leaves the audio gate alone: the gate is open before the
    // first press. Each press switches between Editor and Hands Free.
    void theToggleKeySwitchesTheMode()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("F12\r\nToggle\r\n");
        QCOMPARE(f.hotkey->grabs, QStringList{"F12"});
        QVERIFY(form.ObWord2->audioGateOpen());
        f.hotkey->press();
        QVERIFY(f.handsFree());
        QCOMPARE(form.ObWord2->phrases(), (QStringList{"computer fire", "computer reload"}));
        f.hotkey->lift(); // a release does nothing for a toggle
        QVERIFY(f.handsFree());
        f.hotkey->press();
        QVERIFY(form.MnuDisable->isChecked() && !form.ObWord2->listening());
    }

    // The mode and the audio gate are separate here. The first press turns Hands Free on and opens
    // the gate; lifting the key closes only the gate, so the recogniser keeps listening but gets
    // no sound until the next press.
    void pushToTalkListensWhileTheKeyIsHeld()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("Home\r\nPush to talk\r\n");
        QCOMPARE(f.hotkey->grabs, QStringList{"Home held"});
        // The gate is closed from the start, before any mode is chosen, so that Hands Free cannot
        // hear anything before the key is held.
        QVERIFY(!form.ObWord2->audioGateOpen());
        f.hotkey->press(); // from Editor: Hands Free, hearing
        QVERIFY(f.handsFree());
        QVERIFY(form.ObWord2->audioGateOpen());
        QCOMPARE(form.status().text(), QStringLiteral("Hands Free: Listening while Home is held"));
        f.hotkey->lift();
        QVERIFY(f.handsFree());
        QVERIFY(!form.ObWord2->audioGateOpen());
        QCOMPARE(form.status().text(), QStringLiteral("Hands Free: Waiting for Home: hold it to talk"));
        QCOMPARE(form.status().trayToolTip(), QStringLiteral("Tellwick: waiting for Home"));
        form.MnuHandsFree->trigger(); // Hands Free from the menu hears nothing until the key is held
        QVERIFY(!form.ObWord2->audioGateOpen());
        f.hotkey->press();
        QVERIFY(form.ObWord2->audioGateOpen());

        // Choosing a toggle key again lets Hands Free hear everything.
        QVERIFY(form.desktop().setListeningKey({"F11", ListeningKeyUse::Toggle}).isEmpty());
        QVERIFY(form.ObWord2->audioGateOpen());
        QCOMPARE(form.status().trayToolTip(), QStringLiteral("Tellwick"));
        QCOMPARE(f.folder.read("Listening Key.dat"), QByteArray("F11\r\nToggle\r\n"));
    }

    // A command that presses the listening key itself sends it to the program
    // with the focus: the key is let pass around it, and taken again after it.
    void playbackPressesTheKeyPastTheGrab_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("grabs");
        QTest::newRow("F12 by its code") << "a\u00ACfzb" << QStringList{"F12", "suspended", "resumed"};
        // The 123 in the command is 0x7B, the virtual key of F12 that the observer below looks
        // for.
        QTest::newRow("F12 by number, held")
            << "\u00AChd`123\u00ACp1\u00AChu" << QStringList{"F12", "suspended", "resumed"};
        QTest::newRow("other keys leave it alone") << "a\u00ACfy" << QStringList{"F12"};
    }
    void playbackPressesTheKeyPastTheGrab()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, grabs);
        DesktopFixture f;
        f.startWith("F12\r\nToggle\r\n");
        // The keyboard backend is shared by the whole process, so the recorder is taken out again
        // after the command; otherwise later tests would play into it.
        auto keyboard = std::make_shared<playback::RecorderKeyboard>();
        playback::setKeyboardBackend(keyboard);
        QStringList atPress;
        // Copies the record at the moment F12 goes down. The final list alone could not show that
        // the suspension came before the key press and not after it.
        keyboard->setEventObserver([&](const playback::KeyEvent &e) {
            if (e.virtualKey == 0x7B && !(e.flags & playback::kKeyUp))
                atPress = f.hotkey->grabs;
        });
        PlayCommand(command);
        playback::setKeyboardBackend(nullptr);
        QCOMPARE(f.hotkey->grabs, grabs);
        if (grabs.size() > 1)
            QCOMPARE(atPress, (QStringList{"F12", "suspended"})); // let pass before it went down
        // The F12 that the command played must not count as a press of the listening key, which
        // would have turned Hands Free on.
        QVERIFY(!f.handsFree());
    }

    void theKeyIsRefusedLikeTheMenu()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("F12\r\nPush to talk\r\n");
        // selectIndex() only moves the selection, so the handler for a key release in the list is
        // called by hand to make the window take up the profile.
        form.ObApp->selectIndex(2); // the profile without words
        form.ObApp_KeyUp();
        f.hotkey->press();
        QCOMPARE(f.dialogs.texts(), QStringList{"You cannot use Tellwick with an empty wordlist!"});
        QVERIFY(form.MnuDisable->isChecked());
        // A refused press must leave the gate closed too, although the key is still held down.
        QVERIFY(!form.ObWord2->audioGateOpen());
    }

    void aKeyThatCannotBeTakenIsTold()
    {
        DesktopFixture f;
        f.writeRecent({});
        f.folder.write("Listening Key.dat", "F12\r\nPush to talk\r\n");
        f.start([&f](Form1 &form) { f.useStandIns(form, "Another program already uses the F12 key."); });
        QCOMPARE(f.dialogs.texts(), QStringList{"Another program already uses the F12 key."});
        QVERIFY(f.form->ObWord2->audioGateOpen()); // no key to hold, so Hands Free hears as usual
    }

    void theKeyWaitsWhileADialogIsOpen()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("F12\r\nToggle\r\n");
        QDialog dialog(&form);
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        f.hotkey->press();
        QVERIFY(form.MnuDisable->isChecked());
        dialog.close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The press made during the dialog was dropped, not saved up: the mode is still Editor, so
        // this press turns Hands Free on and not off.
        f.hotkey->press();
        QVERIFY(f.handsFree());
    }

    void withoutAVoiceFileTheKeyDoesNothing()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("F12\r\nToggle\r\n");
        form.MnuDelCurrent->trigger(); // answered Yes: the file is gone
        QVERIFY(form.state().CurrentVoiFile.isEmpty());
        f.hotkey->press();
        QVERIFY(form.MnuDisable->isChecked());
    }

    void handsFreeFollowsTheFocusedProgram()
    {
        DesktopFixture f;
        // The file names Notes before Game, the reverse of the voice file's order, and there is no
        // listening key: Hands Free is started from the menu.
        Form1 &form = f.startWith({}, "Notes\r\ngedit\r\nGame\r\nDoom\r\n");
        form.ObApp->selectIndex(0);
        form.ObApp_KeyUp();
        form.MnuHandsFree->trigger();

        f.watcher->focus({"xterm", "XTerm"}); // no profile names it: the phrases stay
        QCOMPARE(form.ObWord2->phrases(), (QStringList{"computer fire", "computer reload"}));
        f.watcher->focus({"gedit", "Gedit", "gedit"});
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
        QCOMPARE(form.ObWord2->phrases(), QStringList{"hello"});
        // The switch happens inside Hands Free: the mode stays on, and the profile list stays
        // disabled for the user although its selection has moved.
        QVERIFY(f.handsFree() && !form.ObApp->isEnabled());
        QCOMPARE(form.status().text(), QString("Hands Free: Switched to \"Notes\" for gedit"));
        // The ending may be missing on the other side as well: the file says "Doom" and the
        // focused program is "doom.exe".
        f.watcher->focus({"doom.exe"});
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        QCOMPARE(form.ObWord2->phrases(), (QStringList{"computer fire", "computer reload"}));

        // In Editor the focus changes nothing.
        form.MnuDisable->trigger();
        f.watcher->focus({"gedit"});
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        QVERIFY(form.MnuDisable->isChecked());
    }

    void theKeyStartsHandsFreeWithTheFocusedProgramsProfile()
    {
        DesktopFixture f;
        Form1 &form = f.startWith("F12\r\nToggle\r\n", "Notes\r\ngedit\r\n");
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        f.watcher->focus({"gedit", "Gedit"}); // in Editor nothing follows yet
        QCOMPARE(form.ObApp->selectedText(), QString("Game"));
        // focusedProgram() answers with an empty list here, so the profile comes from the last
        // report, gedit, which was received while still in Editor.
        f.hotkey->press();
        QVERIFY(f.handsFree());
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
        QCOMPARE(form.ObWord2->phrases(), QStringList{"hello"});

        // The focus is asked at the press, so a change nobody reported counts too.
        f.hotkey->press(); // Editor
        // Puts Game back by hand, so that finding Notes selected at the end can only come from the
        // press.
        form.ObApp->selectIndex(0);
        form.ObApp_KeyUp();
        // Now the answer and the last report differ. The answer, gedit, has to win; going by the
        // report of xterm, which no profile names, would leave Game selected.
        f.watcher->now = QStringList{"gedit"};
        f.watcher->focus({"xterm"}); // the last report names another program
        f.hotkey->press();
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
    }

    void theProgramOfAProfileIsKept()
    {
        DesktopFixture f;
        Form1 &form = f.startWith({});
        f.watcher->focus({"xterm", "XTerm"});
        QCOMPARE(form.desktop().lastForeignProgram(), (QStringList{"xterm", "XTerm"}));
        // The spaces around the name are cut off before it is kept, as a stored " XTerm " would
        // not equal the reported name. The empty result means that the change was saved.
        QVERIFY(form.desktop().setProgramOf("Notes", " XTerm ").isEmpty());
        QCOMPARE(f.folder.read("Programs.dat"), QByteArray("Notes\r\nXTerm\r\n"));
        QCOMPARE(f.folder.read("Games.voi"), GamesFile); // the voice file is never touched
    }
};

// Makes a main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDesktopControl)
#include "test_desktop_control.moc"
