// Record Keys under a real X server: keys pressed with xdotool into the dialog
// become the command text of a table, and that text, played back into a real X
// client, gives the same key presses and releases as xdotool's own keys did.
// Enter or Esc held down ends the dialog; a tap of either is recorded.
#include "XKeyRepeat.h"
#include "playback/QtPlayback.h"
#include "ui/commands/RecordKeysDialog.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>

namespace {

QStringList readLines(QProcess &process, int count)
{
    QStringList lines;
    QElapsedTimer timer;
    timer.start();
    while (lines.size() < count && timer.elapsed() < 30000) {
        if (!process.canReadLine() && !process.waitForReadyRead(1000))
            continue;
        while (process.canReadLine() && lines.size() < count)
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    return lines;
}

// What a command must reproduce of the keys: the presses in their order
// ("press a 0x0" -> "press a"), and as many releases. Which key a release names
// is not compared: xdotool lets go of a chord's modifiers first, playback last,
// so a key's release is named with or without its Shift.
QStringList keysOnly(const QStringList &lines)
{
    QStringList presses;
    int releases = 0;
    for (const QString &line : lines) {
        if (line.startsWith("press"))
            presses << line.section(' ', 0, 1);
        else
            ++releases;
    }
    return presses << QStringLiteral("%1 releases").arg(releases);
}

// The order in which keys other than modifiers go down and come up, each named
// by its key on the keyboard ("press 38"): a release of Shift+1 is "1" or
// "exclam" as Shift comes up before or after it, AltGr+Q's "q" or "at".
QStringList keyOrder(const QStringList &lines)
{
    static const QStringList modifiers{"Shift_L", "Shift_R", "Control_L", "Control_R",       "Alt_L",
                                       "Alt_R",   "Super_L", "Super_R",   "ISO_Level3_Shift"};
    QStringList order;
    QStringList modifierKeys;
    for (const QString &line : lines) {
        const QString key = line.section(' ', 4, 4);
        if (modifiers.contains(line.section(' ', 1, 1)))
            modifierKeys << key;
        else if (!modifierKeys.contains(key))
            order << line.section(' ', 0, 0) + ' ' + key;
    }
    return order;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

// How long the X server waits before it repeats a key held down. Long while
// keys are tapped, so that a tap is never a hold however slowly xdotool runs
// between a press and its release; short when a key is held on purpose.
constexpr unsigned kTapsOnly = 30000, kHolds = 250;

bool setLayout(const QString &layout)
{
    return QProcess::execute("setxkbmap", {"-layout", layout}) == 0;
}

void focus(QWidget &window)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No window manager hands it the focus: the test does.
    QVERIFY(xdotool({"windowfocus", "--sync", QString::number(window.winId())}));
    QTRY_VERIFY(window.isActiveWindow());
}

} // namespace

class TestRecordKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(xdotool({"version"}));
        QVERIFY(setLayout("us"));
        QVERIFY(setKeyRepeatDelay(kTapsOnly));
    }
    void cleanup()
    {
        // Nothing a failed case pressed stays down for the next.
        QVERIFY(xdotool({"keyup", "Return", "Escape", "w", "a", "d"}));
        QVERIFY(setKeyRepeatDelay(kTapsOnly));
        QVERIFY(setLayout("us"));
    }
    void keysBecomeTheCommandThatPlaysThem_data();
    void keysBecomeTheCommandThatPlaysThem();
    void enterOrEscHeldEndsTheRecording_data();
    void enterOrEscHeldEndsTheRecording();
    void ctrlAltKeysAsWindowsReportsThem_data();
    void ctrlAltKeysAsWindowsReportsThem();
};

void TestRecordKeys::keysBecomeTheCommandThatPlaysThem_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<QStringList>>("xdotoolRuns"); // each one xdotool call
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events"); // key events the keys make
    const QString n = QStringLiteral("\u00AC");
    const QStringList w = {"keydown", "w"}, a = {"keydown", "a"}, d = {"keydown", "d"};
    const QStringList wUp = {"keyup", "w"}, aUp = {"keyup", "a"}, dUp = {"keyup", "d"};
    QTest::newRow("characters") << "us" << QList<QStringList>{{"type", "--delay", "30", "Hi!"}} << "Hi!" << 10;
    QTest::newRow("Enter, F5, F10, Tab") << "us"
                                         << QList<QStringList>{{"key", "--delay", "30", "Return", "F5", "F10", "Tab"}}
                                         << n + "cr" + n + "f5" + n + "fx" + n + "tb" << 8;
    QTest::newRow("Ctrl+S") << "us" << QList<QStringList>{{"key", "ctrl+s"}} << n + "c+s" << 4;
    QTest::newRow("Ctrl+Shift+A") << "us" << QList<QStringList>{{"key", "ctrl+shift+a"}} << n + "c+A" << 6;
    QTest::newRow("Alt+F4") << "us" << QList<QStringList>{{"key", "alt+F4"}} << n + "a+" + n + "f4" << 4;
    QTest::newRow("arrows, Home, Page Down")
        << "us" << QList<QStringList>{{"key", "--delay", "30", "Up", "Left", "Home", "Next"}}
        << n + "up" + n + "lt" + n + "hm" + n + "pd" << 8;
    QTest::newRow("W held while A is typed")
        << "us" << QList<QStringList>{{"keydown", "w"}, {"key", "a"}, {"keyup", "w"}} << n + "hdwa" + n + "hu" << 4;
    // A modifier tapped alone is a key of its own (crouch on Ctrl, walk on Alt).
    QTest::newRow("Ctrl, Shift and Alt tapped alone")
        << "us" << QList<QStringList>{{"key", "--delay", "30", "Control_L", "Shift_L", "Alt_L"}}
        << "`017`016" + n + "sm" << 6;
    QTest::newRow("Ctrl tapped while W is held")
        << "us" << QList<QStringList>{w, {"key", "Control_L"}, wUp} << n + "hdw`017" + n + "hu" << 4;
    // Held keys let go of in another order than the latest first.
    QTest::newRow("W and A rolled: W up first")
        << "us" << QList<QStringList>{w, a, wUp, aUp} << n + "hdw" + n + "hda" + n + "hrw" + n + "hu" << 4;
    QTest::newRow("W, A, D held, let go of in the order pressed")
        << "us" << QList<QStringList>{w, a, d, wUp, aUp, dUp}
        << n + "hdw" + n + "hda" + n + "hdd" + n + "hrw" + n + "hra" + n + "hu" << 6;
    QTest::newRow("W and A held while D is typed, then let go of the latest first")
        << "us" << QList<QStringList>{w, a, {"key", "d"}, aUp, wUp} << n + "hdw" + n + "hdad" + n + "hu" << 6;
    QTest::newRow("A typed while W is held, A down again as W comes up")
        << "us" << QList<QStringList>{w, {"key", "a"}, a, wUp, aUp} << n + "hdwa" + n + "hda" + n + "hrw" + n + "hu"
        << 6;
    QTest::newRow("W and A held, S typed, A let go of, then D typed while W is down")
        << "us" << QList<QStringList>{w, a, {"key", "s"}, aUp, {"key", "d"}, wUp}
        << n + "hdw" + n + "hdas" + n + "hrad" + n + "hu" << 8;
    // AltGr's characters are characters, not chords of Ctrl and Alt.
    QTest::newRow("German AltGr+Q and AltGr+E: @ and \u20AC")
        << "de" << QList<QStringList>{{"key", "--delay", "30", "ISO_Level3_Shift+q", "ISO_Level3_Shift+e"}}
        << QStringLiteral("@\u20AC") << 8;
}

void TestRecordKeys::keysBecomeTheCommandThatPlaysThem()
{
    QFETCH(QString, layout);
    QFETCH(QList<QStringList>, xdotoolRuns);
    QFETCH(QString, text);
    QFETCH(int, events);
    QVERIFY(setLayout(layout));
    QVERIFY(xdotool({"mousemove", "0", "0"}));

    // The keys into the dialog.
    RecordKeysDialog dialog;
    dialog.show();
    focus(dialog);
    if (QTest::currentTestFailed())
        return;
    for (const QStringList &run : xdotoolRuns)
        QVERIFY(xdotool(run));
    QTRY_COMPARE(dialog.recorded(), text);
    dialog.reject();
    QTRY_VERIFY(!dialog.isVisible());

    // The same keys, and then the text played back, into a real X client.
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(KEY_PROBE_PATH), {"--keycodes"});
    QVERIFY(probe.waitForStarted());
    QCOMPARE(readLines(probe, 1), QStringList{"ready"});
    for (const QStringList &run : xdotoolRuns)
        QVERIFY(xdotool(run));
    const QStringList typed = readLines(probe, events);
    PlayCommand(text);
    const QStringList played = readLines(probe, events);
    probe.kill();
    probe.waitForFinished();
    QCOMPARE(typed.size(), events);
    QCOMPARE(keysOnly(played), keysOnly(typed));
    QCOMPARE(keyOrder(played), keyOrder(typed));
}

void TestRecordKeys::enterOrEscHeldEndsTheRecording_data()
{
    QTest::addColumn<QStringList>("taps"); // xdotool key names, before the key held
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<QString>("text");
    const QString n = QStringLiteral("\u00AC");
    QTest::newRow("Enter held inserts") << QStringList{"a", "F5"} << "Return"
                                        << "Let go of Enter to insert." << true << "a" + n + "f5";
    QTest::newRow("Esc held cancels") << QStringList{"a"} << "Escape"
                                      << "Let go of Esc to cancel." << false << "a";
    QTest::newRow("taps of Enter and Esc are recorded") << QStringList{"Return", "Escape"} << "Return"
                                                        << "Let go of Enter to insert." << true << n + "cr" + n + "es";
    QTest::newRow("Enter held while W is down: W is a tap") << QStringList{} << "Return"
                                                            << "Let go of Enter to insert." << true << "w";
}

void TestRecordKeys::enterOrEscHeldEndsTheRecording()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, held);
    QFETCH(QString, prompt);
    QFETCH(bool, inserted);
    QFETCH(QString, text);
    QVERIFY(xdotool({"mousemove", "0", "0"}));
    RecordKeysDialog dialog;
    dialog.open();
    focus(dialog);
    if (QTest::currentTestFailed())
        return;
    const bool wHeld = taps.isEmpty();
    if (wHeld)
        QVERIFY(xdotool({"keydown", "w"}));
    for (const QString &key : taps)
        QVERIFY(xdotool({"key", "--delay", "30", key}));
    QVERIFY(setKeyRepeatDelay(kHolds));
    QVERIFY(xdotool({"keydown", held}));
    // Held until it repeats: the dialog says what letting go of it does, and
    // stays open until then, so that none of the repeats reach the command box.
    auto *state = dialog.findChild<QLabel *>(QStringLiteral("RecordingState"));
    QVERIFY(state);
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), prompt, 30000);
    QVERIFY(dialog.isVisible());
    QVERIFY(xdotool({"keyup", held}));
    if (wHeld)
        QVERIFY(xdotool({"keyup", "w"}));
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), inserted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.recorded(), text);
}

// Windows reports AltGr as Ctrl+Alt: the key events of a German AltGr+Q carry
// both modifiers and the text "@", a real Ctrl+Alt chord no character (or the
// key's own). These are the events Qt makes there, sent to the dialog as they are.
void TestRecordKeys::ctrlAltKeysAsWindowsReportsThem_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("text");
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    const QString n = QStringLiteral("\u00AC");
    QTest::newRow("German AltGr+Q: @") << int(Qt::Key_At) << ctrlAlt << "@"
                                       << "@";
    QTest::newRow("German AltGr+Q, named by its key: @") << int(Qt::Key_Q) << ctrlAlt << "@"
                                                         << "@";
    QTest::newRow("German AltGr+E: \u20AC") << int(Qt::Key_E) << ctrlAlt << "\u20AC"
                                            << "\u20AC";
    QTest::newRow("Ctrl+Alt+Shift+7 with no character: a chord")
        << int(Qt::Key_7) << int(ctrlAlt | Qt::ShiftModifier) << "" << n + "s+" + n + "c+" + n + "a+7";
    QTest::newRow("Ctrl+Alt+Q on a US layout: a chord") << int(Qt::Key_Q) << ctrlAlt << "" << n + "c+" + n + "a+q";
    QTest::newRow("Ctrl+Alt+1 with its own digit: a chord") << int(Qt::Key_1) << ctrlAlt << "1" << n + "c+" + n + "a+1";
    QTest::newRow("Ctrl+Alt+Del: a chord") << int(Qt::Key_Delete) << ctrlAlt << "" << n + "c+" + n + "a+" + n + "de";
}

void TestRecordKeys::ctrlAltKeysAsWindowsReportsThem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    RecordKeysDialog dialog;
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0x10, key, modifiers, keyText);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), 0x10, key, modifiers, keyText);
    QApplication::sendEvent(&dialog, &press);
    QApplication::sendEvent(&dialog, &release);
    QCOMPARE(dialog.recorded(), text);
}

QTEST_MAIN(TestRecordKeys)
#include "test_record_keys.moc"
