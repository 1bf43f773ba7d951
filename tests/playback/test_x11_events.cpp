// The X11 keyboard under a real X server: the key events a real X client
// receives, with their order and modifier states, on the US and German layouts,
// with two groups and with Caps Lock; and the Windows-style look-ups the key
// synthesis takes from the layout.
#include "XDisplayHelpers.h"
#include "common/AnsiCodec.h"
#include "playback/QtPlayback.h"
#include "playback/backends/X11Keyboard.h"

#include <QtTest>

// Checks the keyboard from two sides: what a separate X client receives when PlayCommand plays a
// command, and what X11Keyboard answers when it is asked about the layout directly. Each test
// function is paired with a _data function whose table supplies its rows, and it first passes the
// row's layout text to setKeyboard. That order matters: the X server and its layout, group and
// locks are shared between rows, so a row must put its own state in place before it plays a
// command or opens a keyboard.
class TestX11Events : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the test functions and skips them all when it fails, so no row runs
    // without the server being held.
    void initTestCase() { QVERIFY(xtest::holdServer()); }
    void clientSeesEvents_data();
    void clientSeesEvents();
    void keyScan_data();
    void keyScan();
    void virtualKeyMaps_data();
    void virtualKeyMaps();
};

namespace {

// "us", "us,de@1" (the second group locked), "us+caps" (Caps Lock on).
bool setKeyboard(const QString &keyboard)
{
    // The "+caps" suffix comes off first, then '@' splits layouts from group: "us,de@1" gives
    // layouts "us,de" and group 1, "us+caps" gives "us", group 0 and locks 2.
    QString layouts = keyboard;
    unsigned locks = 0;
    if (layouts.endsWith(QLatin1String("+caps"))) {
        layouts.chop(5);
        locks = 2; // LockMask
    }
    // Groups count from 0, so @1 is the second layout. toInt() turns unreadable text into 0, so a
    // mistyped group quietly selects the first layout.
    const int group = layouts.contains('@') ? layouts.section('@', 1).toInt() : 0;
    // The lock call is made with zeros too, as an earlier row may have left a group or Caps Lock
    // behind. A layout that fails to load skips it and fails the row.
    return xtest::setLayout(layouts.section('@', 0, 0)) && xtest::lockKeyboard(group, locks);
}

} // namespace

// The number in each line is the X modifier state just before that event, so a modifier's own
// press lacks its bit and its release has it. Shift is 0x1, Caps Lock 0x2, Control 0x4, Alt 0x8,
// Num Lock 0x10, Super 0x40, level three 0x80, and 0x2000 marks the second group.
void TestX11Events::clientSeesEvents_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("events");

    // The function key code takes a single digit here: F10 is played as F1 followed by the
    // character 0.
    QTest::newRow("aA\u00ACup\u00ACsm\u00ACF10 on US")
        << "us"
        << "aA\u00ACup\u00ACsm\u00ACF10"
        << QStringList{"press a 0x0",     "release a 0x0",       "press Shift_L 0x0", "press A 0x1",
                       "release A 0x1",   "release Shift_L 0x1", "press Up 0x0",      "release Up 0x0",
                       "press Alt_L 0x0", "release Alt_L 0x8",   "press F1 0x0",      "release F1 0x0",
                       "press 0 0x0",     "release 0 0x0"};
    QTest::newRow("@ on German is AltGr+Q") << "de"
                                            << "@"
                                            << QStringList{"press ISO_Level3_Shift 0x0", "press at 0x80",
                                                           "release at 0x80", "release ISO_Level3_Shift 0x80"};
    QTest::newRow("| on German is AltGr+<") << "de"
                                            << "|"
                                            << QStringList{"press ISO_Level3_Shift 0x0", "press bar 0x80",
                                                           "release bar 0x80", "release ISO_Level3_Shift 0x80"};
    // The modifiers of a typed character go up in the order they went down: Shift leaves at 0x81,
    // then AltGr at 0x80. The chord rows further down expect the reverse, last pressed first
    // released.
    QTest::newRow("\u00A1 on German is Shift+AltGr+1, released in pressing order")
        << "de"
        << "\u00A1"
        << QStringList{"press Shift_L 0x0",       "press ISO_Level3_Shift 0x1", "press exclamdown 0x81",
                       "release exclamdown 0x81", "release Shift_L 0x81",       "release ISO_Level3_Shift 0x80"};
    QTest::newRow("\u00C4 on German is Shift+\u00E4")
        << "de"
        << "\u00C4"
        << QStringList{"press Shift_L 0x0", "press Adiaeresis 0x1", "release Adiaeresis 0x1", "release Shift_L 0x1"};
    // Each number is a tap of its own: Control is up again before Alt goes down, hence 0x0 at the
    // Alt press.
    QTest::newRow("Ctrl and Alt by number stay Ctrl and Alt")
        << "de"
        << "`017`018"
        << QStringList{"press Control_L 0x0", "release Control_L 0x4", "press Alt_L 0x0", "release Alt_L 0x8"};
    // 0x2080 is the second group (0x2000) plus level three (0x80). Plain Alt would show as 0x8 and
    // not reach the @.
    QTest::newRow("@ on us,de with German active: AltGr is the level-three modifier")
        << "us,de@1"
        << "@"
        << QStringList{"press ISO_Level3_Shift 0x2000", "press at 0x2080", "release at 0x2080",
                       "release ISO_Level3_Shift 0x2080"};
    // The probe lists keys, not composed text, so the single character appears as two complete
    // taps without modifiers.
    QTest::newRow("^ on German: the dead key, then Space")
        << "de"
        << "^"
        << QStringList{"press dead_circumflex 0x0", "release dead_circumflex 0x0", "press space 0x0",
                       "release space 0x0"};
    // Shift and Caps Lock cancel out for letters: state 0x3 gives a, 0x2 alone gives A. The lock
    // stays on throughout.
    QTest::newRow("aA with Caps Lock: Shift for the small letter")
        << "us+caps"
        << "aA" << QStringList{"press Shift_L 0x2",   "press a 0x3", "release a 0x3",
                               "release Shift_L 0x3", "press A 0x2", "release A 0x2"};

    // Chords and held keys arrive with the modifier state they ask for.
    QTest::newRow("\u00ACc+s on US is Ctrl+S")
        << "us"
        << "\u00ACc+s" << QStringList{"press Control_L 0x0", "press s 0x4", "release s 0x4", "release Control_L 0x4"};
    QTest::newRow("\u00ACc+\u00ACs+\u00AC13 on US is Ctrl+Shift+Enter")
        << "us"
        << "\u00ACc+\u00ACs+\u00AC13"
        << QStringList{"press Control_L 0x0", "press Shift_L 0x4",   "press Return 0x5",
                       "release Return 0x5",  "release Shift_L 0x5", "release Control_L 0x4"};
    QTest::newRow("\u00ACa+\u00ACf4 on US is Alt+F4")
        << "us"
        << "\u00ACa+\u00ACf4" << QStringList{"press Alt_L 0x0", "press F4 0x8", "release F4 0x8", "release Alt_L 0x8"};
    QTest::newRow("\u00ACw+e on US is Super+E")
        << "us"
        << "\u00ACw+e" << QStringList{"press Super_L 0x0", "press e 0x40", "release e 0x40", "release Super_L 0x40"};
    // 0xc is Control (0x4) plus Alt (0x8). Had the pair been merged into AltGr, 0x80 would appear
    // instead.
    QTest::newRow("\u00ACc+\u00ACa+\u00ACde on German is Ctrl+Alt+Delete, not AltGr")
        << "de"
        << "\u00ACc+\u00ACa+\u00ACde"
        << QStringList{"press Control_L 0x0", "press Alt_L 0x4",   "press Delete 0xc",
                       "release Delete 0xc",  "release Alt_L 0xc", "release Control_L 0x4"};
    // The letter decides, not the position: the key pressed is the one that gives z on German,
    // where US has y.
    QTest::newRow("\u00ACc+z on German is Ctrl and the German Z key")
        << "de"
        << "\u00ACc+z" << QStringList{"press Control_L 0x0", "press z 0x4", "release z 0x4", "release Control_L 0x4"};
    // The character brings its own AltGr into the chord, pressed after Control and released before
    // it, so @ arrives at 0x84.
    QTest::newRow("\u00ACc+@ on German is Ctrl with AltGr+Q")
        << "de"
        << "\u00ACc+@" << QStringList{"press Control_L 0x0", "press ISO_Level3_Shift 0x4",    "press at 0x84",
                                      "release at 0x84",     "release ISO_Level3_Shift 0x84", "release Control_L 0x4"};
    // 0x2005 adds up the second group (0x2000), Control (0x4) and Shift (0x1). The client names
    // the key Y because Shift is down.
    QTest::newRow("\u00ACs+\u00ACc+y on us,de with German active")
        << "us,de@1"
        << "\u00ACs+\u00ACc+y"
        << QStringList{"press Shift_L 0x2000", "press Control_L 0x2001",   "press Y 0x2005",
                       "release Y 0x2005",     "release Control_L 0x2005", "release Shift_L 0x2001"};
    // The lock bit is there when Control goes down (0x2), gone for s (0x4) and back before Control
    // goes up (0x6). No Caps_Lock key event may appear among them.
    QTest::newRow("\u00ACc+s with Caps Lock: Ctrl+S, the lock let go around the key")
        << "us+caps"
        << "\u00ACc+s" << QStringList{"press Control_L 0x2", "press s 0x4", "release s 0x4", "release Control_L 0x6"};
    // The a typed during the hold arrives as A, since the held Shift is not lifted for it. At the
    // end the held keys go up in reverse order, W before Shift.
    QTest::newRow("\u00AChd holds the key until \u00AChu")
        << "us"
        << "\u00AChd\u00ACs+w\u00ACp1a\u00AChu"
        << QStringList{"press Shift_L 0x0", "press W 0x1",   "press A 0x1",
                       "release A 0x1",     "release W 0x1", "release Shift_L 0x1"};
    // Typing while keys are held: the held keys stay down, and a character gets
    // the modifiers it needs on top of them.
    QTest::newRow("\u00AChd Shift+W, then A and x: the held Shift stays down, W too")
        << "us"
        << "\u00AChd\u00ACs+w\u00ACp1A\u00ACp1x\u00AChu"
        << QStringList{"press Shift_L 0x0", "press W 0x1",   "press A 0x1",   "release A 0x1",
                       "press X 0x1",       "release X 0x1", "release W 0x1", "release Shift_L 0x1"};
    // The euro sign needs the AltGr that is already down, so no second ISO_Level3_Shift press is
    // expected, and typing it must not release the held one.
    QTest::newRow("\u00AChd @, then \u20AC with the held AltGr on German, the held key kept")
        << "de"
        << "\u00AChd@\u00ACp1\u20AC\u00AChu"
        << QStringList{"press ISO_Level3_Shift 0x0", "press at 0x80",   "press EuroSign 0x80",
                       "release EuroSign 0x80",      "release at 0x80", "release ISO_Level3_Shift 0x80"};
    QTest::newRow("\u00AChd Ctrl by number, then Alt: Ctrl and Alt, not AltGr, on German")
        << "de"
        << "\u00AChd`017\u00ACsm\u00ACp1\u00AChd`018\u00ACp1\u00AChu"
        << QStringList{"press Control_L 0x0", "press Alt_L 0x4",   "release Alt_L 0xc",
                       "press Alt_L 0x4",     "release Alt_L 0xc", "release Control_L 0x4"};
    QTest::newRow("\u00AChd Ctrl by number, then Alt by number: Ctrl and Alt on US")
        << "us"
        << "\u00AChd`017\u00AChd`018\u00ACp1\u00AChu"
        << QStringList{"press Control_L 0x0", "press Alt_L 0x4", "release Alt_L 0xc", "release Control_L 0x4"};
    // 0x10 is Num Lock, without which these keys would act as Insert and Page Up. It must be off
    // again by the time a is pressed at 0x0.
    QTest::newRow("keypad digits by number: Num Lock on around them, off again after")
        << "us"
        << "`096`105a" << QStringList{"press KP_0 0x10",   "release KP_0 0x10", "press KP_9 0x10",
                                      "release KP_9 0x10", "press a 0x0",       "release a 0x0"};
    // The names come from the server's keymap, and NoSymbol means it has none for that key. The
    // row still proves that both key events arrive.
    QTest::newRow("F13 and F24 by number: the keys at their places, named as the keymap names them")
        << "us"
        << "`124`135"
        << QStringList{"press XF86Tools 0x0", "release XF86Tools 0x0", "press NoSymbol 0x0", "release NoSymbol 0x0"};
    // Prior and Next are X's names for Page Up and Page Down.
    QTest::newRow("the keys that had no code")
        << "us"
        << "\u00ACes\u00ACtb\u00ACbs\u00ACde\u00ACin\u00AChm\u00ACen\u00ACpu\u00ACpd\u00ACwn"
        << QStringList{"press Escape 0x0",    "release Escape 0x0",    "press Tab 0x0",     "release Tab 0x0",
                       "press BackSpace 0x0", "release BackSpace 0x0", "press Delete 0x0",  "release Delete 0x0",
                       "press Insert 0x0",    "release Insert 0x0",    "press Home 0x0",    "release Home 0x0",
                       "press End 0x0",       "release End 0x0",       "press Prior 0x0",   "release Prior 0x0",
                       "press Next 0x0",      "release Next 0x0",      "press Super_L 0x0", "release Super_L 0x40"};
    // Key number 90 is the letter Z (0x5A), so it ends up on the same key as the typed z at the
    // start of the command.
    QTest::newRow("y and z follow the German layout")
        << "de"
        << "zy`090"
        << QStringList{"press z 0x0", "release z 0x0", "press y 0x0", "release y 0x0", "press z 0x0", "release z 0x0"};
}

void TestX11Events::clientSeesEvents()
{
    QFETCH(QString, layout);
    QFETCH(QString, command);
    QFETCH(QStringList, events);

    QVERIFY(setKeyboard(layout));
    // The command goes in as a lambda so that the helper chooses when it plays, and the length of
    // the expected list tells it how many lines the row needs.
    const QStringList seen = xtest::probeLinesAfter(
        QStringLiteral(KEY_PROBE_PATH), [&] { PlayCommand(command); }, events.size());
    QCOMPARE(seen, events);
}

// The results are laid out as Windows' VkKeyScan does it: virtual key in the low byte, modifiers
// in the high byte, with 1 for Shift, 2 for Ctrl and 4 for Alt. AltGr counts as Ctrl plus Alt, so
// 0x0651 is AltGr with key 0x51, Q. -1 means that no key gives the character.
void TestX11Events::keyScan_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("keyScan");

    QTest::newRow("us a") << "us"
                          << "a" << 0x0041;
    QTest::newRow("us A") << "us"
                          << "A" << 0x0141;
    QTest::newRow("us ~") << "us"
                          << "~" << 0x01C0;
    QTest::newRow("us Enter") << "us"
                              << "\r" << 0x000D;
    // 0x38 is the 8 key of the main row. The number pad has a * of its own that needs no Shift,
    // and it must not be chosen.
    QTest::newRow("us * is Shift+8, not the number pad") << "us"
                                                         << "*" << 0x0138;
    QTest::newRow("us \u20AC has no key") << "us"
                                          << "\u20AC" << -1;
    QTest::newRow("de @") << "de"
                          << "@" << 0x0651;
    QTest::newRow("de \u20AC") << "de"
                               << "\u20AC" << 0x0645;
    QTest::newRow("de {") << "de"
                          << "{" << 0x0637;
    QTest::newRow("de }") << "de"
                          << "}" << 0x0630;
    QTest::newRow("de z") << "de"
                          << "z" << 0x005A;
    QTest::newRow("de Y") << "de"
                          << "Y" << 0x0159;
    QTest::newRow("de <") << "de"
                          << "<" << 0x00E2;
    // 7 is Shift (1) plus AltGr (6), on key 0x31, the 1.
    QTest::newRow("de \u00A1 needs Shift and AltGr") << "de"
                                                     << "\u00A1" << 0x0731;
    // A dead key still counts as a key, so the result is its code and not -1. The test function
    // also requires isDeadKey for this row.
    QTest::newRow("de ^ is only a dead key") << "de"
                                             << "^" << 0x00C0;
    QTest::newRow("us,de German active: @") << "us,de@1"
                                            << "@" << 0x0651;
    QTest::newRow("us,de German active: \u00B5 is AltGr+M") << "us,de@1"
                                                            << "\u00B5" << 0x064D;
    QTest::newRow("us,de US active: @") << "us,de@0"
                                        << "@" << 0x0132;
    QTest::newRow("us a with Caps Lock needs Shift") << "us+caps"
                                                     << "a" << 0x0141;
    QTest::newRow("us A with Caps Lock needs none") << "us+caps"
                                                    << "A" << 0x0041;
    // Caps Lock changes letters only, so unlike the two rows above, the modifiers stay as they are
    // without the lock.
    QTest::newRow("us ! with Caps Lock is still Shift+1") << "us+caps"
                                                          << "!" << 0x0131;
}

void TestX11Events::keyScan()
{
    QFETCH(QString, layout);
    QFETCH(QString, character);
    QFETCH(int, keyScan);

    QVERIFY(setKeyboard(layout));
    std::string problem;
    // Opened after setKeyboard and anew for each row, so the look-ups start from the row's own
    // layout.
    auto keyboard = playback::X11Keyboard::open(nullptr, problem);
    QVERIFY2(keyboard, problem.c_str());
    // The look-up takes an ANSI code, not Unicode. Only the first character of the column is used,
    // and one without an ANSI code fails the row here.
    const auto code = ansi::fromWide(character.at(0).unicode());
    QVERIFY(code);
    // The signed 16-bit type matters: -1 stays -1 when widened to int, while an unsigned one would
    // become 65535 and miss the expected value.
    const std::int16_t k = keyboard->vkKeyScan(*code);
    QCOMPARE(int(k), keyScan);
    // Only the ^ row whose layout text is exactly "de" may report a dead key. Another dead-key
    // row, even on "us,de@1", needs this condition extended. The -1 test comes first so that
    // isDeadKey is asked only about a real key.
    QCOMPARE(k != -1 && keyboard->isDeadKey(k), character == "^" && layout == "de");
}

void TestX11Events::virtualKeyMaps_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<bool>("yieldsCharacter");
    QTest::addColumn<int>("scanCode");

    // No character means the extended flag: Alt, arrows, F-keys; Enter and character keys not.
    QTest::newRow("Alt") << "us" << 0x12 << false << 0x38;
    // The number pad's 8 has the same scan code 0x48, so the extended flag is what tells the two
    // keys apart.
    QTest::newRow("up arrow") << "us" << 0x26 << false << 0x48;
    QTest::newRow("F1") << "us" << 0x70 << false << 0x3B;
    // F12 does not continue the run that starts with F1 at 0x3B: F11 and F12 were given 0x57 and
    // 0x58.
    QTest::newRow("F12") << "us" << 0x7B << false << 0x58;
    QTest::newRow("Enter") << "us" << 0x0D << true << 0x1C;
    QTest::newRow("A") << "us" << 0x41 << true << 0x1E;
    QTest::newRow("OEM_3 ` ~") << "us" << 0xC0 << true << 0x29;
    // Scan codes name positions, virtual keys name letters: German Z (0x5A) gives 0x15, the place
    // of Y on US, and the next row is its mirror image.
    QTest::newRow("de Z sits where US has Y") << "de" << 0x5A << true << 0x15;
    QTest::newRow("de Y sits where US has Z") << "de" << 0x59 << true << 0x2C;
    QTest::newRow("de <> key") << "de" << 0xE2 << true << 0x56;
}

void TestX11Events::virtualKeyMaps()
{
    QFETCH(QString, layout);
    QFETCH(int, virtualKey);
    QFETCH(bool, yieldsCharacter);
    QFETCH(int, scanCode);

    QVERIFY(setKeyboard(layout));
    std::string problem;
    auto keyboard = playback::X11Keyboard::open(nullptr, problem);
    QVERIFY2(keyboard, problem.c_str());
    // Only zero or non-zero is compared, so a wrong but non-zero character would still pass.
    QCOMPARE(keyboard->mapVirtualKey(virtualKey, playback::kVirtualKeyToChar) != 0, yieldsCharacter);
    QCOMPARE(int(keyboard->mapVirtualKey(virtualKey, playback::kVirtualKeyToScanCode)), scanCode);
}

// The guiless main creates no QGuiApplication, so Qt itself opens no window-system connection in
// this process.
QTEST_GUILESS_MAIN(TestX11Events)
#include "test_x11_events.moc"
