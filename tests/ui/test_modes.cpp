// Editor and Hands Free mode, and the poll that plays what the speech list box selected.
#include "MainWindowFixture.h"
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "ui/status/StatusLine.h"
#include "ui/window/SystemChordCheck.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// The keys pressed (key-down events of non-modifier keys), as their virtual-key letters.
QString keysDown(const playback::RecorderKeyboard &keyboard)
{
    QString out;
    // 0x10, 0x11 and 0x12 are the Windows virtual-key codes of Shift, Ctrl and Alt. Letter keys
    // carry the code of the capital letter, so a typed "a" comes out as "A".
    for (const playback::KeyEvent &e : keyboard.events())
        if (!(e.flags & playback::kKeyUp) && e.virtualKey != 0x10 && e.virtualKey != 0x11 && e.virtualKey != 0x12)
            out += QChar(e.virtualKey);
    return out;
}

// Swaps the player for one that writes commands down, so a test can compare what a tick would have
// played without any keys being pressed. A test that needs real playback uses MainWindowFixture
// directly.
struct HandsFreeFixture : MainWindowFixture {
    QStringList played;

    // The recent list has to be written before start(), as the tests find the file's profiles in
    // the window without loading them. The player goes in last because it belongs to the started
    // form, and before any phrase can be heard.
    Form1 &startWith(const QByteArray &voiceFile)
    {
        // The parameter hides the inherited method of the same name, so the call needs this->.
        writeRecent({this->voiceFile("Modes.voi", voiceFile)});
        Form1 &f = start();
        listenToSilence();
        f.modes().setPlayer([this](const QString &command) { played << command; });
        return f;
    }

    // Says phrase number index: the speech list box selects it.
    void hear(int index) { form->ObWord2->selectRecognised(index); }
};

// Profile 0 has the PCS "computer" and the word "fire" twice with different commands, so that a
// test can tell which slot was played. Profile 1 has a blank PCS, and profile 2 has no words. The
// tests choose profiles and phrases by these positions, so a new entry belongs at the end.
const QByteArray GameFile = "[Game]\r\ncomputer\r\nfire\r\nF\r\nreload\r\nR\r\nfire\r\nsecond fire\r\n"
                            "[Quiet]\r\n\r\nfire\r\nQ\r\n[Empty]\r\n\r\n";

} // namespace

class TestModes : public QObject {
    Q_OBJECT
private slots:
    void handsFreeHandsThePhrasesOver()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.MnuHandsFree->trigger();
        // Each phrase is the PCS, a space and the word. The repeated word stays in the list, so a
        // phrase's index matches its slot in the profile.
        QCOMPARE(form.ObWord2->phrases(), (QStringList{"computer fire", "computer reload", "computer fire"}));
        QVERIFY(form.ObWord2->listening());
        QVERIFY(!form.ObWord2->editorMode());
        QVERIFY(form.TmrWordFind->isActive());
        // The editor's controls are locked while Hands Free runs, and the two list boxes change
        // places.
        QVERIFY(!form.ObApp->isEnabled() && !form.Com->isEnabled());
        QVERIFY(form.ObWord->isHidden() && !form.ObWord2->isHidden());
        QVERIFY(form.MnuHandsFree->isChecked() && form.MnuRHandsfree->isChecked());
        QVERIFY(!form.MnuDisable->isChecked() && !form.MnuRDisable->isChecked());
        // The handler that runs when the menu opens sets which entries are enabled, so it is
        // called before each look at MnuEditPCS.
        form.MnuActions_Click();
        QVERIFY(!form.MnuEditPCS->isEnabled());

        form.MnuRHandsfree->trigger(); // a second choice rebuilds, once per word
        // Three and not six: choosing the mode again replaces the phrases instead of adding to
        // them.
        QCOMPARE(form.ObWord2->phrases().size(), 3);
        form.MnuDisable->trigger();
        QVERIFY(!form.ObWord2->listening() && form.ObWord2->editorMode());
        QVERIFY(form.ObWord2->phrases().isEmpty());
        QVERIFY(!form.TmrWordFind->isActive());
        QVERIFY(form.ObApp->isEnabled() && form.Com->isEnabled() && !form.ObWord->isHidden());
        QVERIFY(form.MnuDisable->isChecked() && form.MnuRDisable->isChecked());
        form.MnuActions_Click();
        QVERIFY(form.MnuEditPCS->isEnabled());
    }

    // The status line and the tray icon tell the mode, the input level and
    // what became of the last utterance; a refused Hands Free ends in Editor.
    void theStatusFollowsTheModeAndWhatWasHeard()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.tray().AddTrayIcon();
        QSystemTrayIcon *icon = form.tray().icon();
        // QIcon has no comparison of its own, so the icon is rendered at a fixed size and the
        // pixels are compared.
        const QImage editorIcon = icon->icon().pixmap(22, 22).toImage();
        QCOMPARE(form.statusLine->text(), QString("Editor: Not listening"));
        QVERIFY(!form.statusLine->levelShown());
        QCOMPARE(icon->toolTip(), QString("Tellwick"));

        form.MnuHandsFree->trigger();
        QCOMPARE(form.statusLine->text(), QString("Hands Free: Listening"));
        QVERIFY(form.statusLine->levelShown());
        QCOMPARE(icon->toolTip(), QString("Tellwick"));
        QVERIFY(icon->icon().pixmap(22, 22).toImage() != editorIcon);
        // The silence it hears is dithered and noised: a low level, but a level.
        QSignalSpy levels(form.ObWord2, &SpeechListBox::inputLevel);
        // Waiting runs the event loop until a level arrives. It also makes sure that levels.last()
        // below has an entry to read.
        QVERIFY(levels.wait(5000));
        QVERIFY(levels.last().at(0).toDouble() < 0.5);

        f.hear(1);
        QCOMPARE(form.statusLine->text(), QString("Hands Free: \"computer reload\" recognised"));
        // Calling the handler directly spares the test a wait for the timer. The status goes from
        // "recognised" to "command sent" only with this tick, not when the phrase is heard.
        form.modes().TmrWordFind_Timer();
        QCOMPARE(f.played, QStringList{"R"});
        QCOMPARE(form.statusLine->text(), QString("Hands Free: \"computer reload\": command sent"));
        // With false as second argument the utterance was not accepted, and the text is the
        // closest phrase. The third argument, used below, names the PCS that was left out, and the
        // status puts it in front of the word.
        emit form.ObWord2->utteranceHeard("computer reload", false);
        QCOMPARE(form.statusLine->text(), QString("Hands Free: Not sure: it sounded closest to \"computer reload\""));
        emit form.ObWord2->utteranceHeard("reload", false, "computer");
        QCOMPARE(form.statusLine->text(),
                 QString("Hands Free: Heard \"reload\" without the PCS: say \"computer reload\""));

        form.MnuRDisable->trigger();
        QCOMPARE(form.statusLine->text(), QString("Editor: Not listening"));
        QVERIFY(!form.statusLine->levelShown());
        QCOMPARE(icon->toolTip(), QString("Tellwick"));
        QCOMPARE(icon->icon().pixmap(22, 22).toImage(), editorIcon);

        // Selecting the row is followed by the key-up handler, as when a user moves through the
        // list with the keys, so that the form takes up the new profile.
        form.ObApp->selectIndex(2); // a profile without words
        form.ObApp_KeyUp();
        form.MnuHandsFree->trigger();
        QCOMPARE(form.statusLine->text(), QString("Editor: Not listening"));
        QCOMPARE(icon->toolTip(), QString("Tellwick"));
    }

    void anEmptyWordListIsRefused()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.ObApp->selectIndex(2);
        form.ObApp_KeyUp();
        form.MnuHandsFree->trigger();
        // The fixture collects message boxes instead of showing them. The size is checked first
        // because the lines below index into the list.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, QString("You cannot use Tellwick with an empty wordlist!"));
        QCOMPARE(f.dialogs.messages[0].caption, QString("Error"));
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Information);
        QVERIFY(form.MnuDisable->isChecked() && form.MnuRDisable->isChecked());
        QVERIFY(!form.MnuHandsFree->isChecked() && !form.MnuRHandsfree->isChecked());
        QVERIFY(!form.ObWord->isHidden() && form.ObWord2->isHidden());
        QVERIFY(form.ObWord2->phrases().isEmpty() && !form.TmrWordFind->isActive());
    }

    void ticksPlayWhatWasHeard_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QList<int>>("heard"); // -1: a tick with nothing heard
        QTest::addColumn<QStringList>("played");
        // Phrase 1 is "computer reload". Without "computer " it leaves "reload", whose command is
        // R.
        QTest::newRow("the PCS is cut off") << 0 << QList<int>{1} << QStringList{"R"};
        QTest::newRow("without a PCS the phrase is the word") << 1 << QList<int>{0} << QStringList{"Q"};
        QTest::newRow("nothing heard, nothing played") << 0 << QList<int>{-1} << QStringList{};
        QTest::newRow("the same phrase twice plays twice") << 0 << QList<int>{1, 1} << QStringList{"R", "R"};
        // Phrase 2 is "computer fire", the same text as phrase 0. The search by word stops at the
        // first "fire" and gives F, not "second fire".
        QTest::newRow("the same word twice: the lower slot") << 0 << QList<int>{2} << QStringList{"F"};
        QTest::newRow("a heard phrase plays once") << 0 << QList<int>{0, -1} << QStringList{"F"};
    }
    void ticksPlayWhatWasHeard()
    {
        QFETCH(int, profile);
        QFETCH(QList<int>, heard);
        QFETCH(QStringList, played);
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        // The profile is chosen before Hands Free, since entering the mode builds the phrases from
        // the current profile.
        form.ObApp->selectIndex(profile);
        form.ObApp_KeyUp();
        form.MnuHandsFree->trigger();
        for (int index : heard) {
            if (index >= 0)
                f.hear(index);
            form.modes().TmrWordFind_Timer();
            // A tick leaves the selection empty, and that is what keeps a phrase from playing
            // again on the next tick.
            QVERIFY(form.ObWord2->selectedPhrase().isEmpty());
        }
        QCOMPARE(f.played, played);
    }

    // A voice file whose commands press chords the desktop acts on is shown
    // with them before Hands Free plays it; a yes is kept for the file as it is.
    void systemChordsAreShownBeforeHandsFree()
    {
        HandsFreeFixture f;
        // 0xAC is the sign ¬ as a single byte. The literal is broken after it because a hex escape
        // takes in all hex digits that follow, and c, a and f would be read as part of the number.
        const QByteArray chords = "[Game]\r\ncomputer\r\nfire\r\nF\r\nreload\r\n\xAC"
                                  "c+\xAC"
                                  "a+t\r\nrun\r\n\xAC"
                                  "w+rcalc\xAC"
                                  "cr\r\n[Quiet]\r\n\r\nclose\r\n\xAC"
                                  "a+\xAC"
                                  "f4\r\n";
        Form1 &form = f.startWith(chords);
        const auto asked = [&f] { return f.dialogs.messages.size(); };
        const auto listening = [&form] {
            return form.MnuHandsFree->isChecked() && form.ObWord2->listening() && form.TmrWordFind->isActive();
        };

        // One answer is queued and the first question uses it up. The second question, with none
        // left, counts as a yes.
        f.dialogs.answers = {MessageAnswer::No};
        form.MnuHandsFree->trigger();
        QCOMPARE(asked(), 1);
        const MessageRequest question = f.dialogs.messages.first();
        QCOMPARE(question.caption, QString("Tellwick"));
        QCOMPARE(question.icon, MessageIcon::Warning);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(question.defaultAnswer, MessageAnswer::No);
        // A line shows the whole command and then just the chord in it: ¬w+rcalc¬cr is listed as
        // Windows+R, without the typed "calc". Here ¬ is UTF-8, two bytes in this source, unlike
        // the single byte in the voice file.
        for (const QString &line : {QString::fromUtf8("\"Game\", word \"reload\": ¬c+¬a+t  (Ctrl+Alt+T)"),
                                    QString::fromUtf8("\"Game\", word \"run\": ¬w+rcalc¬cr  (Windows+R)"),
                                    QString::fromUtf8("\"Quiet\", word \"close\": ¬a+¬f4  (Alt+F4)")})
            QVERIFY2(question.text.contains(line), qPrintable(question.text));
        QVERIFY(!question.text.contains("fire"));
        // No: editor mode, and the answer is not kept.
        QVERIFY(form.MnuDisable->isChecked() && form.MnuRDisable->isChecked());
        QVERIFY(!form.ObWord2->listening() && !form.TmrWordFind->isActive() && form.ObWord2->phrases().isEmpty());

        // Asked again; yes: Hands Free listens.
        form.MnuHandsFree->trigger();
        QCOMPARE(asked(), 2);
        QVERIFY(listening());
        form.MnuDisable->trigger();
        form.MnuRHandsfree->trigger();
        // Still two: the yes given from the main menu also holds for the tray's entry.
        QCOMPARE(asked(), 2);
        QVERIFY(listening());
        form.MnuDisable->trigger();
        QCOMPARE(f.folder.read("Modes.voi"), chords); // the answer is kept apart from the voice file
        QVERIFY(f.folder.exists("Accepted Chords.dat"));

        // The next run of the program remembers it.
        f.form.reset();
        // The old window is gone, so form and the listening lambda that refers to it must not be
        // used from here on.
        Form1 &again = f.start();
        f.listenToSilence();
        again.MnuHandsFree->trigger();
        QCOMPARE(asked(), 2);
        QVERIFY(f.form->ObWord2->listening());
        again.MnuDisable->trigger();

        // A changed file asks again, though the chords are the same.
        QByteArray changed = chords;
        // This changes just the command of "fire" from F to G. It presses no chord, so the new
        // question comes from the changed content alone.
        changed.replace("F\r\n", "G\r\n");
        f.folder.write("Modes.voi", changed);
        again.general().LoadVoiFile();
        f.dialogs.answers = {MessageAnswer::No};
        again.MnuHandsFree->trigger();
        QCOMPARE(asked(), 3);
        QVERIFY(again.MnuDisable->isChecked() && !again.ObWord2->listening());

        // A file that presses none is never asked about.
        f.folder.write("Modes.voi", GameFile);
        again.general().LoadVoiFile();
        again.MnuHandsFree->trigger();
        QCOMPARE(asked(), 3);
        QVERIFY(again.ObWord2->listening());
        again.MnuDisable->trigger();
    }

    void listeningThatFailsIsToldAndEndsInEditorMode()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.MnuHandsFree->trigger();
        // The signal is emitted by hand, so the failure path runs without a real device that
        // fails.
        emit form.ObWord2->listeningFailed("No microphone was found.");
        QCOMPARE(f.dialogs.texts(), QStringList{"No microphone was found."});
        QVERIFY(form.MnuDisable->isChecked() && form.MnuRDisable->isChecked());
        QVERIFY(!form.ObWord2->listening() && !form.TmrWordFind->isActive());
        QVERIFY(!form.ObWord->isHidden());
        form.MnuHandsFree->trigger(); // listening resumes on the next choice
        QVERIFY(form.TmrWordFind->isActive());
    }

    void twoPhrasesInOneIntervalPlayTheSelectedOne()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.MnuHandsFree->trigger();
        f.hear(0);
        // The second selection replaces the first, as there is no queue between ticks: "computer
        // fire" is lost and only R is played.
        f.hear(1);
        form.modes().TmrWordFind_Timer();
        QCOMPARE(f.played, QStringList{"R"});
    }

    void aLoadDuringHandsFreeLeavesNothingToFind()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.MnuHandsFree->trigger();
        f.hear(1);
        // Loading clears the phrase heard and moves the main menu's mark to Editor, but stops
        // neither the timer nor the microphone. The next tick therefore runs and must find
        // nothing.
        form.general().LoadVoiFile();
        QVERIFY(form.MnuDisable->isChecked() && !form.MnuHandsFree->isChecked());
        QVERIFY(form.MnuRHandsfree->isChecked()); // the tray's marks stay
        QVERIFY(form.TmrWordFind->isActive());
        form.modes().TmrWordFind_Timer();
        QVERIFY(f.played.isEmpty());
        // The microphone is still open, and the meter still shows what it hears.
        QSignalSpy levels(form.ObWord2, &SpeechListBox::inputLevel);
        QVERIFY(levels.wait(5000));
    }

    void theTimerPollsEveryHalfSecond()
    {
        HandsFreeFixture f;
        Form1 &form = f.startWith(GameFile);
        form.MnuHandsFree->trigger();
        f.hear(1);
        // No handler is called here, so R can only come from the running timer. The limit is
        // several intervals long to allow for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(f.played, QStringList{"R"}, 3000);
    }

    // Real playback through the recorder. The poll's own next tick is held back
    // until the tick that plays has ended (Qt never re-enters a timer's handler),
    // so a phrase heard during a playback plays whole right after it. Editor
    // stops further ticks but not the command being played.
    void ticksDuringPlayback()
    {
        auto keyboard = std::make_shared<playback::RecorderKeyboard>();
        playback::setKeyboardBackend(keyboard);
        // The plain fixture keeps the real player, whose keys go to the recorder set above.
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("Long.voi", "[Game]\r\n\r\nlong\r\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"
                                               "short\r\nzz\r\n")});
        Form1 &form = f.start();
        f.listenToSilence();
        form.MnuHandsFree->trigger();
        form.ObWord2->selectRecognised(0);
        bool heardSecond = false;
        keyboard->setEventObserver([&](const playback::KeyEvent &) {
            // The observer runs while "long" is still being played, a few of its 40 keys in. The
            // flag makes the second phrase heard once, though later events also pass the count.
            if (!heardSecond && keyboard->events().size() >= 8) {
                heardSecond = true;
                form.ObWord2->selectRecognised(1);
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(keysDown(*keyboard).size(), 42, 10000);
        const QString keys = keysDown(*keyboard);
        // Comparing the order and not just the 42 keys shows that "zz" did not cut into the first
        // command.
        QCOMPARE(keys, QString(40, 'A') + "ZZ");

        // The observer below counts events from zero, so the earlier ones have to go first.
        keyboard->clear();
        keyboard->setEventObserver([&](const playback::KeyEvent &) {
            if (keyboard->events().size() == 4)
                form.MnuDisable->trigger();
        });
        form.MnuHandsFree->trigger();
        form.ObWord2->selectRecognised(0);
        QTRY_COMPARE_WITH_TIMEOUT(keysDown(*keyboard).size(), 40, 10000);
        QVERIFY(!form.TmrWordFind->isActive());
        // Longer than one poll interval, so a tick that still came after Editor was chosen would
        // show up as extra keys.
        QTest::qWait(700);
        QCOMPARE(keysDown(*keyboard).size(), 40);
        // The backend is global and its observer refers to locals of this method, so the recorder
        // is taken out before they go.
        playback::setKeyboardBackend(nullptr);
    }
};

QTEST_MAIN(TestModes)
#include "test_modes.moc"
