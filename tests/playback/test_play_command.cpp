// The command interpreter and the key synthesis on the recorder: every yield,
// wait and key event of a command, in order.
#include "playback/PlayCommand.h"
#include "playback/SendKeys.h"
#include "playback/backends/RecorderKeyboard.h"

#include <QtTest>

using playback::KeyEvent;
using playback::RecorderKeyboard;

namespace {

// Writes one trace of a playback: "Y" per yield, "W25"/"W50" per wait, and
// "vk/scan/flags" (hex/hex/decimal) per key event.
class TracingPacing : public playback::Pacing {
public:
    // Shared by the pacing calls and, through the observer in play(), the key events, so that
    // waits and keys land in one list in the order they happened.
    QStringList trace;
    void yield() override { trace << QStringLiteral("Y"); }
    // Returns at once, so the rows check the lengths asked for and not real time: a command that
    // pauses for two seconds costs nothing here.
    void wait(int milliseconds) override { trace << QStringLiteral("W%1").arg(milliseconds); }
};

// Hex fields are padded to two digits, so virtual key 0x41 with scan code 0x1e gives "41/1e/0". In
// the flags, 2 marks a release and 1 an extended key, so an extended key comes up with 3.
QString token(const KeyEvent &e)
{
    return QStringLiteral("%1/%2/%3")
        .arg(e.virtualKey, 2, 16, QChar('0'))
        .arg(e.scanCode, 2, 16, QChar('0'))
        .arg(e.flags);
}

// US English plus the keys of a German-style AltGr row, for the Ctrl+Alt cases.
RecorderKeyboard::Layout layoutNamed(const QString &name)
{
    // The index is the character's code page byte. An entry's low byte is the virtual key and its
    // high byte the modifiers: 1 Shift, 2 Ctrl, 4 Alt. So 0x0645 at 0x80 reads as 2 + 4, Ctrl and
    // Alt, around key 0x45.
    auto layout = RecorderKeyboard::usEnglish();
    if (name == QLatin1String("us+altgr")) {
        layout[0x80] = 0x0645; // € is AltGr+E
        layout[0xA6] = 0x07DC; // ¦ needs Shift, Ctrl and Alt
        layout[0xA7] = 0;      // § reported as 0: no key
        layout[0xA3] = 0x0833; // £: a high-byte bit that means nothing here
    }
    return layout;
}

// "us" with Caps Lock on, and a layout where ^ and ~ have dead keys only (^ on
// the German ^ key, ~ as AltGr on the Swiss one).
void configure(RecorderKeyboard &keyboard, const QString &name)
{
    if (name == QLatin1String("us+caps"))
        keyboard.setCapsLock(true);
    // A dead key is given as key plus modifiers, not as the key alone: 0x00DC is dead while
    // 0x01DC, the same key with Shift, is not. These two values must match the entries layoutOf()
    // sets for ^ and ~, or the rows that expect a Space after them fail.
    if (name == QLatin1String("dead"))
        keyboard.setDeadKeys({0x00DC, 0x06DD});
}

RecorderKeyboard::Layout layoutOf(const QString &name)
{
    // layoutNamed() changes the table for "us+altgr" only, so "us", "us+caps" and "dead" all start
    // from plain US English here.
    auto layout = layoutNamed(name);
    if (name == QLatin1String("dead")) {
        layout['^'] = 0x00DC;
        layout['~'] = 0x06DD;
        layout[0xB0] = 0x01DC; // ° is Shift on the dead key's key, and not dead itself
    }
    return layout;
}

// Plays one command on a recorder of its own, so Caps Lock and held keys cannot leak from one row
// into the next. A layout name that none of the helpers knows plays as plain US English without a
// warning, so a misspelt name in a row shows up only as a wrong trace.
QString play(const QString &layout, const QString &command)
{
    RecorderKeyboard keyboard(layoutOf(layout));
    configure(keyboard, layout);
    TracingPacing pacing;
    // Notes each event as it is sent. Reading the recorder's events after the playback would give
    // the keys but lose where the yields and waits fell between them.
    keyboard.setEventObserver([&](const KeyEvent &e) { pacing.trace << token(e); });
    PlayCommand(command.toStdU16String(), keyboard, pacing);
    return pacing.trace.join(' ');
}

} // namespace

// Three table-driven slots and one that calls SendKeys directly. Qt Test pairs a slot with its
// rows by name, so a slot and its _data function must be renamed together. The table-driven slots
// compare the whole trace as one string, so an extra wait fails a row just as a missing key does.
class TestPlayCommand : public QObject {
    Q_OBJECT
private slots:
    void playsEventsInOrder_data();
    void playsEventsInOrder();
    void newCodes_data();
    void newCodes();
    void sendVirtualKeyOutsideOneByteSendsNothing();
    void mouseCodes_data();
    void mouseCodes();
};

// How to read a trace: a plain character opens with "Y W25", an item that starts with ¬ or ` with
// "Y W50", whether or not it then sends anything. A tap is the key's press, W50 and its release,
// with the modifiers around it.
void TestPlayCommand::playsEventsInOrder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trace");

    const QString a = "Y W25 41/1e/0 W50 41/1e/2";
    // Enter by code, hence W50 in front; the row for the character "\r" has the same key after
    // W25.
    const QString enter = "Y W50 0d/1c/0 W50 0d/1c/2";

    // Key synthesis.
    QTest::newRow("a: key A, its scan code, no modifiers") << "us"
                                                           << "a" << a;
    // A modifier that a character needs is sent as the general key with scan code 0, here 10/00.
    // The chords in newCodes_data() use a0/2a for Shift, so the trace shows which of the two
    // pressed it.
    QTest::newRow("A: Shift around the same key") << "us"
                                                  << "A"
                                                  << "Y W25 10/00/0 41/1e/0 W50 41/1e/2 10/00/2";
    // Ctrl goes down before Alt and also comes up before it. Chord modifiers are let go in reverse
    // instead, so the two orders must not be merged.
    QTest::newRow("Ctrl+Alt character: released in pressing order")
        << "us+altgr"
        << "\u20AC"
        << "Y W25 11/00/0 12/00/0 45/12/0 W50 45/12/2 11/00/2 12/00/2";
    QTest::newRow("Shift+Ctrl+Alt: Shift, Ctrl, Alt both ways")
        << "us+altgr"
        << "\u00A6"
        << "Y W25 10/00/0 11/00/0 12/00/0 dc/2b/0 W50 dc/2b/2 10/00/2 11/00/2 12/00/2";
    QTest::newRow("unknown high-byte bits are ignored") << "us+altgr"
                                                        << "\u00A3"
                                                        << "Y W25 33/04/0 W50 33/04/2";
    // Taken literally, a key scan of 0 would be virtual key 0 without modifiers. The row expects §
    // to cost its yield and wait only, and b to follow without an extra wait, since no key was
    // tapped.
    QTest::newRow("key scan 0 sends nothing") << "us+altgr"
                                              << "\u00A7b"
                                              << "Y W25 Y W25 42/30/0 W50 42/30/2";
    QTest::newRow("code 13 is Enter without the extended flag") << "us"
                                                                << "\r"
                                                                << "Y W25 0d/1c/0 W50 0d/1c/2";
    QTest::newRow("untypeable character sends nothing, the rest plays") << "us"
                                                                        << "\u20ACa"
                                                                        << "Y W25 " + a;
    // U+0101 has no byte in the code page. Cut down to its low byte it would become 0x01, a
    // different character, so it has to be dropped as a whole.
    QTest::newRow("character outside the code page sends nothing") << "us"
                                                                   << "\u0101a"
                                                                   << "Y W25 " + a;
    QTest::newRow("space") << "us"
                           << " "
                           << "Y W25 20/39/0 W50 20/39/2";
    // A dead key alone only waits for the next key; Space makes it give its own character. The
    // Space belongs to the same item, so there is no yield or W25 in front of it.
    QTest::newRow("a dead key's character: the dead key, then Space")
        << "dead"
        << "^"
        << "Y W25 dc/2b/0 W50 dc/2b/2 20/39/0 W50 20/39/2";
    // Ctrl and Alt must be up again before the Space, or the client would get Space with AltGr and
    // not the one that completes the ~.
    QTest::newRow("an AltGr dead key: Ctrl+Alt around it, then Space")
        << "dead"
        << "~"
        << "Y W25 11/00/0 12/00/0 dd/1b/0 W50 dd/1b/2 11/00/2 12/00/2 20/39/0 W50 20/39/2";
    QTest::newRow("the same key's live level: no Space") << "dead"
                                                         << "\u00B0"
                                                         << "Y W25 10/00/0 dc/2b/0 W50 dc/2b/2 10/00/2";
    // Caps Lock turns the need for Shift round for letters. Both letters use key 41, so the second
    // adds W25 to its own W25: 50 ms up, as long as a tap is held.
    QTest::newRow("Caps Lock: a needs Shift, A none; the key stays up a tap's length between")
        << "us+caps"
        << "aA"
        << "Y W25 10/00/0 41/1e/0 W50 41/1e/2 10/00/2 Y W25 W25 41/1e/0 W50 41/1e/2";
    // 1 and ! share key 31, so the extra W25 appears here too, and it comes before Shift goes
    // down. Caps Lock leaves the Shift of both as the layout says.
    QTest::newRow("Caps Lock: digits and punctuation as always")
        << "us+caps"
        << "1!"
        << "Y W25 31/02/0 W50 31/02/2 Y W25 W25 10/00/0 31/02/0 "
           "W50 31/02/2 10/00/2";

    // The interpreter.
    QTest::newRow("empty command: nothing at all") << "us"
                                                   << ""
                                                   << "";
    QTest::newRow("ab: a then b, each after a yield and 25 ms, each held 50 ms")
        << "us"
        << "ab" << a + " Y W25 42/30/0 W50 42/30/2";
    // Without the second W25 the key would be up for 25 ms only, and a client that samples the
    // keyboard now and then could take the two taps for one long press.
    QTest::newRow("aa: the key stays up a tap's length before it goes down again")
        << "us"
        << "aa" << a + " Y W25 W25 41/1e/0 W50 41/1e/2";
    QTest::newRow("\u00ACup\u00ACup: the escape's wait is a tap's length already")
        << "us"
        << "\u00ACup\u00ACup"
        << "Y W50 26/48/1 W50 26/48/3 Y W50 26/48/1 W50 26/48/3";
    // The Space that completed the dead key has only just come up, so the typed Space is a repeat
    // of the same key and gets the extra W25, though the command has no two Spaces in a row.
    QTest::newRow("a dead key and a Space after it: the Space waits for the one before")
        << "dead"
        << "^ "
        << "Y W25 dc/2b/0 W50 dc/2b/2 20/39/0 W50 20/39/2 Y W25 W25 20/39/0 W50 20/39/2";
    QTest::newRow("\u00ACcr is Enter") << "us"
                                       << "\u00ACcr" << enter;
    QTest::newRow("\u00ACCR is Enter") << "us"
                                       << "\u00ACCR" << enter;
    QTest::newRow("\u00ACcR is Enter") << "us"
                                       << "\u00ACcR" << enter;
    QTest::newRow("\u00AC13 is Enter") << "us"
                                       << "\u00AC13" << enter;
    QTest::newRow("\u00ACcr\u00ACcr is two") << "us"
                                             << "\u00ACcr\u00ACcr" << enter + " " + enter;
    QTest::newRow("\u00ACsm taps extended Alt alone") << "us"
                                                      << "\u00ACsm"
                                                      << "Y W50 12/38/1 W50 12/38/3";
    QTest::newRow("\u00ACUp taps the extended up arrow") << "us"
                                                         << "\u00ACUp"
                                                         << "Y W50 26/48/1 W50 26/48/3";
    QTest::newRow("\u00ACdn\u00ACLt\u00ACrT")
        << "us"
        << "\u00ACdn\u00ACLt\u00ACrT"
        << "Y W50 28/50/1 W50 28/50/3 Y W50 25/4b/1 W50 25/4b/3 Y W50 27/4d/1 W50 27/4d/3";
    // A code is exactly two characters after the ¬, so F1 is complete before the 0 is read, and
    // the 0 is typed as a character. F10 to F12 therefore have the letter codes of the next rows.
    QTest::newRow("\u00ACF10 is F1 then 0") << "us"
                                            << "\u00ACF10"
                                            << "Y W50 70/3b/1 W50 70/3b/3 Y W25 30/0b/0 W50 30/0b/2";
    // Each function key by its own virtual-key code and scan code.
    QTest::newRow("\u00ACf2 to \u00ACf9 are F2 to F9")
        << "us"
        << "\u00ACf2\u00ACf3\u00ACf4\u00ACf5\u00ACf6\u00ACf7\u00ACf8\u00ACf9"
        << "Y W50 71/3c/1 W50 71/3c/3 Y W50 72/3d/1 W50 72/3d/3 Y W50 73/3e/1 W50 73/3e/3 Y W50 74/3f/1 W50 74/3f/3 Y "
           "W50 75/40/1 W50 75/40/3 Y W50 76/41/1 W50 76/41/3 Y W50 77/42/1 W50 77/42/3 Y W50 78/43/1 W50 78/43/3";
    QTest::newRow("\u00ACfx is F10") << "us"
                                     << "\u00ACfx"
                                     << "Y W50 79/44/1 W50 79/44/3";
    QTest::newRow("\u00ACfY and \u00ACFz are F11 and F12") << "us"
                                                           << "\u00ACfY\u00ACFz"
                                                           << "Y W50 7a/57/1 W50 7a/57/3 Y W50 7b/58/1 W50 7b/58/3";
    QTest::newRow("\u00ACf0 is no code") << "us"
                                         << "\u00ACf0"
                                         << "Y W50";
    // An unknown code still uses up its two characters and its W50. The x and y must not be typed
    // as text, and the a after them plays normally.
    QTest::newRow("\u00ACxy sends nothing, next item 3 on") << "us"
                                                            << "\u00ACxya"
                                                            << "Y W50 " + a;
    QTest::newRow("\u00AC last") << "us"
                                 << "a\u00AC" << a + " Y W50";
    // A code cut off by the end of the command is dropped with what there is of it: the c is not
    // typed.
    QTest::newRow("\u00AC next-to-last") << "us"
                                         << "a\u00ACc" << a + " Y W50";
    // Doubling the ¬ does not type one. The second is the first character of the code, the 1 its
    // second, and only the 3 is left to type.
    QTest::newRow("\u00AC\u00AC13: code \u00AC1, then 3") << "us"
                                                          << "\u00AC\u00AC13"
                                                          << "Y W50 Y W25 33/04/0 W50 33/04/2";
    QTest::newRow("\u00AC`12: the grave accent belongs to the code") << "us"
                                                                     << "\u00AC`12"
                                                                     << "Y W50 Y W25 32/03/0 W50 32/03/2";

    // Key numbers: three ASCII digits, the virtual-key code itself.
    QTest::newRow("`112 taps F1") << "us"
                                  << "`112"
                                  << "Y W50 70/3b/1 W50 70/3b/3";
    // The three digits are decimal: 013 is 0x0d, and 112 is 0x70. Enter has flag 0 here as it has
    // by code and by character.
    QTest::newRow("`013 taps Enter") << "us"
                                     << "`013"
                                     << "Y W50 0d/1c/0 W50 0d/1c/2";
    // The number names a key and not a character, so 65 is the key 0x41 and no Shift goes with it,
    // although 65 is also the code of a capital A.
    QTest::newRow("`065 taps A without Shift") << "us"
                                               << "`065"
                                               << "Y W50 41/1e/0 W50 41/1e/2";
    QTest::newRow("`255 still fits a byte") << "us"
                                            << "`255"
                                            << "Y W50 ff/00/1 W50 ff/00/3";
    // Cut down to a byte, 256 would become key 0 and 999 key 0xe7. Both rows expect nothing to be
    // sent, and the a shows that all three digits were used up.
    QTest::newRow("`256 is above a byte") << "us"
                                          << "`256a"
                                          << "Y W50 " + a;
    QTest::newRow("`999 is above a byte") << "us"
                                          << "`999"
                                          << "Y W50";
    QTest::newRow("` last") << "us"
                            << "a`" << a + " Y W50";
    QTest::newRow("`1 short") << "us"
                              << "`1"
                              << "Y W50";
    // The digits of a short group are dropped with it, not typed as characters.
    QTest::newRow("`12 short") << "us"
                               << "`12"
                               << "Y W50";
    QTest::newRow("`abc sends nothing, next item 4 on") << "us"
                                                        << "`abca"
                                                        << "Y W50 " + a;
    // This row and the next two hold text that common number parsers accept: a sign, a leading
    // blank, an exponent. Each of the three characters has to be a digit by itself.
    QTest::newRow("`+12 is not three digits") << "us"
                                              << "`+12a"
                                              << "Y W50 " + a;
    QTest::newRow("` 12 is not three digits") << "us"
                                              << "` 12a"
                                              << "Y W50 " + a;
    QTest::newRow("`1e2 is not three digits") << "us"
                                              << "`1e2a"
                                              << "Y W50 " + a;
    // U+FF11 and U+FF12 are digits to Unicode, so a test by Unicode category would read 112 here
    // and tap F1.
    QTest::newRow("full-width digits are not ASCII") << "us"
                                                     << "`\uFF11\uFF11\uFF12a"
                                                     << "Y W50 " + a;
    // The group is the grave accent and whatever three characters follow, here ¬, c and r. No
    // Enter is sent, and reading goes on at the a.
    QTest::newRow("`\u00ACcr: the escape belongs to the group") << "us"
                                                                << "`\u00ACcra"
                                                                << "Y W50 " + a;
}

void TestPlayCommand::playsEventsInOrder()
{
    QFETCH(QString, layout);
    QFETCH(QString, command);
    QFETCH(QString, trace);
    QCOMPARE(play(layout, command), trace);
}

void TestPlayCommand::newCodes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trace");

    const QString a = "Y W25 41/1e/0 W50 41/1e/2";
    // Chord modifiers are the left-hand keys with their real scan codes, unlike the 11/00 and
    // 10/00 that a character brings along. A row that mixes the two shows which part of the
    // command pressed what.
    const QString ctrlDown = "a2/1d/0", ctrlUp = "a2/1d/2";
    const QString shiftDown = "a0/2a/0", shiftUp = "a0/2a/2";

    // Keys that had no code: one tap each, extended where the key yields no character.
    QTest::newRow("\u00ACes Esc") << "us"
                                  << "\u00ACes"
                                  << "Y W50 1b/01/0 W50 1b/01/2";
    QTest::newRow("\u00ACTb Tab") << "us"
                                  << "\u00ACTb"
                                  << "Y W50 09/0f/0 W50 09/0f/2";
    QTest::newRow("\u00ACbS Backspace") << "us"
                                        << "\u00ACbS"
                                        << "Y W50 08/0e/0 W50 08/0e/2";
    QTest::newRow("\u00ACde Delete") << "us"
                                     << "\u00ACde"
                                     << "Y W50 2e/53/1 W50 2e/53/3";
    QTest::newRow("\u00ACIN Insert") << "us"
                                     << "\u00ACIN"
                                     << "Y W50 2d/52/1 W50 2d/52/3";
    QTest::newRow("\u00AChm Home, \u00ACen End") << "us"
                                                 << "\u00AChm\u00ACen"
                                                 << "Y W50 24/47/1 W50 24/47/3 Y W50 23/4f/1 W50 23/4f/3";
    QTest::newRow("\u00ACpu Page Up, \u00ACPd Page Down") << "us"
                                                          << "\u00ACpu\u00ACPd"
                                                          << "Y W50 21/49/1 W50 21/49/3 Y W50 22/51/1 W50 22/51/3";
    QTest::newRow("\u00ACwn the Windows key alone") << "us"
                                                    << "\u00ACwn"
                                                    << "Y W50 5b/5b/1 W50 5b/5b/3";

    // Chords: the modifiers go down just before the next key item, up after it.
    QTest::newRow("\u00ACc+s is Ctrl+S") << "us"
                                         << "\u00ACc+s"
                                         << "Y W50 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp;
    // The case of the C in the code means nothing, but the S is a character and keeps its own
    // Shift. That Shift goes down inside the chord's Ctrl and comes up before it.
    QTest::newRow("\u00ACC+S: Ctrl and the Shift that S needs")
        << "us"
        << "\u00ACC+S"
        << "Y W50 Y W25 " + ctrlDown + " 10/00/0 53/1f/0 W50 53/1f/2 10/00/2 " + ctrlUp;
    // Each modifier code costs its own "Y W50" and presses nothing yet. The keys go down together
    // only at the third item, which gives the three waits in a row.
    QTest::newRow("\u00ACc+\u00ACs+\u00AC13 is Ctrl+Shift+Enter, let go in reverse")
        << "us"
        << "\u00ACc+\u00ACs+\u00AC13"
        << "Y W50 Y W50 Y W50 " + ctrlDown + " " + shiftDown + " 0d/1c/0 W50 0d/1c/2 " + shiftUp + " " + ctrlUp;
    QTest::newRow("\u00ACa+\u00ACf4 is Alt+F4") << "us"
                                                << "\u00ACa+\u00ACf4"
                                                << "Y W50 Y W50 a4/38/0 73/3e/1 W50 73/3e/3 a4/38/2";
    QTest::newRow("\u00ACW+d: the Windows key is extended") << "us"
                                                            << "\u00ACW+d"
                                                            << "Y W50 Y W25 5b/5b/1 44/20/0 W50 44/20/2 5b/5b/3";
    QTest::newRow("\u00ACc+`065: around a key by number")
        << "us"
        << "\u00ACc+`065"
        << "Y W50 Y W50 " + ctrlDown + " 41/1e/0 W50 41/1e/2 " + ctrlUp;
    QTest::newRow("\u00ACs+a: Shift with a key that needs none")
        << "us"
        << "\u00ACs+a"
        << "Y W50 Y W25 " + shiftDown + " 41/1e/0 W50 41/1e/2 " + shiftUp;
    // Pressed twice, Ctrl would also need two releases, so a repeated modifier is folded into one.
    QTest::newRow("\u00ACc+ twice holds Ctrl once")
        << "us"
        << "\u00ACc+\u00ACc+s"
        << "Y W50 Y W50 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp;
    // Between the two taps of S lie W50 for the code and W25 for the character. Those 75 ms are
    // more than the 50 a key has to stay up, so no W25 is added as it is for "aa".
    QTest::newRow("Ctrl+S twice: the waits of the codes between count as the key's time up")
        << "us"
        << "\u00ACc+s\u00ACc+s"
        << "Y W50 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp + " Y W50 Y W25 " + ctrlDown +
               " 53/1f/0 W50 53/1f/2 " + ctrlUp;
    QTest::newRow("a chord lasts one key item")
        << "us"
        << "\u00ACc+sa"
        << "Y W50 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp + " " + a;
    // ¬p1 is not a key item, so the waiting Ctrl passes over it. It must not be down during the
    // pause either: it is pressed only next to the S.
    QTest::newRow("a pause keeps the chord for the key after it")
        << "us"
        << "\u00ACc+\u00ACp1s"
        << "Y W50 Y W50 W100 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp;
    // The chord is used up by the item even when that sends nothing. Left waiting, Ctrl would fall
    // on the a and turn plain text into a shortcut.
    QTest::newRow("an untypeable character takes the chord, unpressed") << "us"
                                                                        << "\u00ACc+\u20ACa"
                                                                        << "Y W50 Y W25 " + a;
    QTest::newRow("an unknown code takes the chord, unpressed") << "us"
                                                                << "\u00ACc+\u00ACxya"
                                                                << "Y W50 Y W50 " + a;
    QTest::newRow("a chord at the end presses nothing") << "us"
                                                        << "a\u00ACc+" << a + " Y W50";
    // Typed alone under Caps Lock, a small letter gets a Shift. In a chord that would turn Ctrl+S
    // into Ctrl+Shift+S, so none is expected here.
    QTest::newRow("Caps Lock does not change a chord's key")
        << "us+caps"
        << "\u00ACc+s"
        << "Y W50 Y W25 " + ctrlDown + " 53/1f/0 W50 53/1f/2 " + ctrlUp;
    // With Ctrl the key stands for a shortcut and leaves no accent waiting, so a Space would reach
    // the client as a key press of its own.
    QTest::newRow("a dead key in a chord gets no Space")
        << "dead"
        << "\u00ACc+^"
        << "Y W50 Y W25 " + ctrlDown + " dc/2b/0 W50 dc/2b/2 " + ctrlUp;
    // The chord's Ctrl (a2) and the character's Ctrl (11) are different virtual keys and both go
    // down. The character's pair comes up first, and the chord's last.
    QTest::newRow("an AltGr character in a chord")
        << "us+altgr"
        << "\u00ACc+\u20AC"
        << "Y W50 Y W25 " + ctrlDown + " 11/00/0 12/00/0 45/12/0 W50 45/12/2 11/00/2 12/00/2 " + ctrlUp;

    // Held keys and pauses.
    QTest::newRow("hold W for two seconds") << "us"
                                            << "\u00AChdw\u00ACp9\u00ACp9\u00ACp2\u00AChu"
                                            << "Y W50 Y W25 57/11/0 Y W50 W900 Y W50 W900 Y W50 W200 Y W50 57/11/2";
    // The hold and the chord wait for the same key item, so one ¬hd keeps both the modifier and
    // the key down until ¬hu.
    QTest::newRow("a held chord lets go of the key, then the modifier")
        << "us"
        << "\u00ACHD\u00ACs+w\u00ACHu"
        << "Y W50 Y W50 Y W25 " + shiftDown + " 57/11/0 Y W50 57/11/2 " + shiftUp;
    QTest::newRow("\u00AChu lets go of every key held, the latest first")
        << "us"
        << "\u00AChda\u00AChd\u00ACup\u00AChub"
        << "Y W50 Y W25 41/1e/0 Y W50 Y W50 26/48/1 Y W50 26/48/3 41/1e/2 Y W25 42/30/0 W50 42/30/2";
    // Nothing in the command lets go of W, so the end of the playback has to, or the key would
    // stay down on the desktop. It went down only just before, hence the W50 that makes it last as
    // long as a tap.
    QTest::newRow("the end of the command lets go of held keys, a tap's length after the last")
        << "us"
        << "\u00AChdw"
        << "Y W50 Y W25 57/11/0 W50 57/11/2";
    // The code's W50 and the pause's W100 have already kept the key down for 150 ms, so no wait is
    // added.
    QTest::newRow("a held key that was held long enough goes up at once at the end")
        << "us"
        << "\u00AChdw\u00ACp1"
        << "Y W50 Y W25 57/11/0 Y W50 W100 57/11/2";
    QTest::newRow("a held AltGr character lets go of all its keys at the end")
        << "us+altgr"
        << "\u00AChd\u20AC"
        << "Y W50 Y W25 11/00/0 12/00/0 45/12/0 W50 45/12/2 11/00/2 12/00/2";
    // The held left Shift serves for the A, whose own Shift (10/00) is neither pressed nor let go;
    // a release there would end the hold early. The x is sent as its bare key under the held
    // Shift.
    QTest::newRow("typing in a held chord: the held Shift stays down, A does not press it again")
        << "us"
        << "\u00AChd\u00ACs+w\u00ACp1A\u00ACp1x\u00AChu"
        << "Y W50 Y W50 Y W25 a0/2a/0 57/11/0 Y W50 W100 Y W25 41/1e/0 W50 41/1e/2 Y W50 W100 Y W25 58/2d/0 W50 "
           "58/2d/2 Y W50 57/11/2 a0/2a/2";
    // Key ¦ needs Shift, Ctrl and Alt, and the held € has the last two down. Only what this
    // character pressed itself, the Shift, is let go after it; Ctrl and Alt stay until ¬hu.
    QTest::newRow("a held AltGr character, then one that needs Shift and AltGr: Shift alone goes down")
        << "us+altgr"
        << "\u00AChd\u20AC\u00A6\u00AChu"
        << "Y W50 Y W25 11/00/0 12/00/0 45/12/0 Y W25 10/00/0 dc/2b/0 W50 dc/2b/2 10/00/2 Y W50 45/12/2 11/00/2 "
           "12/00/2";
    // The second press comes without a release before it, and the tap ends without one after it.
    // Two presses and a single release, at ¬hu, are what the row expects.
    QTest::newRow("a held key typed again goes down again and stays held")
        << "us"
        << "\u00AChda\u00ACp1a\u00AChu"
        << "Y W50 Y W25 41/1e/0 Y W50 W100 Y W25 41/1e/0 W50 Y W50 41/1e/2";
    // The hold covers the first number only, so key 0x11 stays down while 0x12 is tapped. Given by
    // number, Ctrl and Alt are ordinary key items and not a chord waiting for the next one.
    QTest::newRow("Ctrl held by number, then Alt by number: two keys of their own")
        << "us"
        << "\u00AChd`017`018\u00AChu"
        << "Y W50 Y W50 11/1d/1 Y W50 12/38/1 W50 12/38/3 Y W50 11/1d/3";
    QTest::newRow("\u00AChr lets go of one held key; the other stays down until \u00AChu")
        << "us"
        << "\u00AChdw\u00AChda\u00AChrw\u00ACp1\u00AChu"
        << "Y W50 Y W25 57/11/0 Y W50 Y W25 41/1e/0 Y W50 Y W25 57/11/2 Y W50 W100 Y W50 41/1e/2";
    // The capital W finds the held key by its virtual key; the Shift that the character would need
    // plays no part. The chord's Shift goes up with W, while X stays down until the end. X has had
    // 50 + 25 ms by then, so it comes up without a further wait.
    QTest::newRow("\u00AChr lets go of the key the chord held with it, and of its Shift")
        << "us"
        << "\u00AChd\u00ACs+w\u00AChdx\u00AChrW"
        << "Y W50 Y W50 Y W25 " + shiftDown + " 57/11/0 Y W50 Y W25 58/2d/0 Y W50 Y W25 57/11/2 " + shiftUp +
               " 58/2d/2";
    // The w after ¬hr only names a key. It is used up and not typed, even when that key is not
    // held.
    QTest::newRow("\u00AChr of a key that is not held sends nothing") << "us"
                                                                      << "\u00AChrwa"
                                                                      << "Y W50 Y W25 " + a;
    // The time a key has been up counts from its release by ¬hr just as from the end of a tap, so
    // the typed w waits W25 twice.
    QTest::newRow("a key let go of by \u00AChr stays up a tap's length before it is typed")
        << "us"
        << "\u00AChdw\u00AChrww"
        << "Y W50 Y W25 57/11/0 Y W50 Y W25 57/11/2 Y W25 W25 57/11/0 W50 57/11/2";
    QTest::newRow("\u00AChu with nothing held") << "us"
                                                << "\u00AChu"
                                                << "Y W50";
    // The a is a normal tap while W is down. W comes up right after it, since the tap has already
    // made the hold longer than 50 ms.
    QTest::newRow("a hold lasts one key item") << "us"
                                               << "\u00AChdwa"
                                               << "Y W50 Y W25 57/11/0 " + a + " 57/11/2";
    QTest::newRow("an untypeable character takes the hold") << "us"
                                                            << "\u00AChd\u20ACa"
                                                            << "Y W50 Y W25 " + a;
    // The digit counts tenths of a second, on top of the W50 that a code costs: ¬p5 gives W50 and
    // then W500.
    QTest::newRow("\u00ACp1 and \u00ACP5 pause") << "us"
                                                 << "\u00ACp1\u00ACP5"
                                                 << "Y W50 W100 Y W50 W500";
    QTest::newRow("\u00ACp0 and \u00ACpx are no codes") << "us"
                                                        << "\u00ACp0\u00ACpx"
                                                        << "Y W50 Y W50";
    QTest::newRow("\u00ACs+ is no Shift tap of its own") << "us"
                                                         << "\u00ACs+"
                                                         << "Y W50";
}

void TestPlayCommand::newCodes()
{
    QFETCH(QString, layout);
    QFETCH(QString, command);
    QFETCH(QString, trace);
    QCOMPARE(play(layout, command), trace);
}

void TestPlayCommand::sendVirtualKeyOutsideOneByteSendsNothing()
{
    RecorderKeyboard keyboard;
    // None of the three numbers fits a byte, and each would name some key if cut down to one: 256
    // becomes 0, -1 becomes 0xff, and 0x170 becomes 0x70, which is F1. SendKeys is called directly
    // here, so its own range check is tested without the interpreter's.
    SendKeys::SendVirtualKey(keyboard, 256);
    SendKeys::SendVirtualKey(keyboard, -1);
    SendKeys::SendVirtualKey(keyboard, 0x170);
    QVERIFY(keyboard.events().empty());
    SendKeys::SendChar(keyboard, u'\xD83D'); // half of a surrogate pair has no code page byte
    QVERIFY(keyboard.events().empty());
}

// There is no layout column, since mouseCodes() plays these rows on "us". Button events come
// through the same recorder as keys, with the button number in the virtual key's place and scan
// code 0, so token() prints both alike.
void TestPlayCommand::mouseCodes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trace");
    // Mouse events: the button as X numbers it, flagged 65536, +2 for a release.
    // A click is held down a tap's length, as a key is.
    const QString leftDown = "01/00/65536", leftUp = "01/00/65538";
    const QString ctrlDown = "a2/1d/0", ctrlUp = "a2/1d/2";
    const QString a = "Y W25 41/1e/0 W50 41/1e/2";

    QTest::newRow("\u00ACml left click") << "\u00ACml"
                                         << "Y W50 " + leftDown + " W50 " + leftUp;
    // X counts the middle button as 2 and the right one as 3, so the codes mr and mm give 03 and
    // 02.
    QTest::newRow("\u00ACMR right click") << "\u00ACMR"
                                          << "Y W50 03/00/65536 W50 03/00/65538";
    QTest::newRow("\u00ACmM middle click") << "\u00ACmM"
                                           << "Y W50 02/00/65536 W50 02/00/65538";
    // A notch is a press of button 4 or 5 without a release. The W50 of a tap still follows it,
    // which keeps two notches apart.
    QTest::newRow("\u00ACwu \u00ACWd one notch each, nothing to let go")
        << "\u00ACwu\u00ACWd"
        << "Y W50 04/00/65536 W50 Y W50 05/00/65536 W50";
    QTest::newRow("\u00ACc+\u00ACml is Ctrl+click")
        << "\u00ACc+\u00ACml"
        << "Y W50 Y W50 " + ctrlDown + " " + leftDown + " W50 " + leftUp + " " + ctrlUp;
    // The a is tapped while the button is down and does not end the hold; only ¬hu sends the
    // release, 65536 + 2.
    QTest::newRow("\u00AChd\u00ACml holds the button until \u00AChu")
        << "\u00AChd\u00ACmla\u00AChu"
        << "Y W50 Y W50 " + leftDown + " " + a + " Y W50 " + leftUp;
    // Keys and buttons share one set of held items, and ¬hr takes them by name, in whatever order.
    // The Up key went down first and comes up first, which ¬hu would do the other way round.
    QTest::newRow("\u00AChr lets go of the earlier of a held key and a held button, then of the button")
        << "\u00AChd\u00ACup\u00AChd\u00ACml\u00AChr\u00ACup\u00AChr\u00ACml"
        << "Y W50 Y W50 26/48/1 Y W50 Y W50 " + leftDown + " Y W50 Y W50 26/48/3 Y W50 Y W50 " + leftUp;
    QTest::newRow("a held button is let go at the end") << "\u00AChd\u00ACml"
                                                        << "Y W50 Y W50 " + leftDown + " W50 " + leftUp;
    QTest::newRow("\u00ACmx and \u00ACwx are no codes") << "\u00ACmx\u00ACwxa"
                                                        << "Y W50 Y W50 " + a;
    // ¬wn begins like the wheel codes wu and wd, so the second letter has to decide between a
    // wheel notch and a key.
    QTest::newRow("\u00ACwn is still the Windows key") << "\u00ACwn"
                                                       << "Y W50 5b/5b/1 W50 5b/5b/3";
}

void TestPlayCommand::mouseCodes()
{
    QFETCH(QString, command);
    QFETCH(QString, trace);
    QCOMPARE(play("us", command), trace);
}

// Runs the tests without an application object, so nothing here may depend on an event loop;
// playback goes through the recorder and TracingPacing alone.
QTEST_APPLESS_MAIN(TestPlayCommand)
#include "test_play_command.moc"
