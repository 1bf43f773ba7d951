// PlayCommand types into a real X client: an xterm whose shell copies every line
// it receives into a file, on single and two-group layouts, with dead keys and
// with the lock keys on.
#include "XDisplayHelpers.h"
#include "XtermRecorder.h"
#include "playback/QtPlayback.h"

#include <QtTest>

class TestX11Typing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientReceivesText_data();
    void clientReceivesText();

private:
    QTemporaryDir m_dir;
    XtermRecorder m_xterm;
};

void TestX11Typing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(xtest::holdServer());
    QVERIFY(xtest::setLayout("us"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    const QString error = m_xterm.start(m_dir.filePath("typed.txt"), env, 15000);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestX11Typing::cleanupTestCase()
{
    m_xterm.stop();
}

namespace {

// Locked modifiers, as X numbers them.
constexpr unsigned kShiftLock = 1;
constexpr unsigned kCapsLock = 2;

struct Keyboard {
    QString layouts;
    int group = 0;
    unsigned locks = 0;
    QString options = {};
};

void addRow(const char *name, const Keyboard &keyboard, const QString &command, const QString &text)
{
    QTest::newRow(name) << keyboard.layouts << keyboard.group << keyboard.locks << keyboard.options << command << text;
}

} // namespace

void TestX11Typing::clientReceivesText_data()
{
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<int>("group");
    QTest::addColumn<unsigned>("locks");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");

    const Keyboard us{"us"}, de{"de"};
    addRow("US text", us, "Hello, World! 123 (x+y)*2 ~|\u00ACcr", "Hello, World! 123 (x+y)*2 ~|\n");
    addRow("US: no key for \u20AC or \u00E9, a key by number", us, "a\u20AC\u00E9`065b\u00AC13", "aab\n");
    addRow("German AltGr characters", de, "@\u20AC{}\u00ACcr", "@\u20AC{}\n");
    addRow("German letters and AltGr punctuation", de, "zY~|\\\u00E4\u00DF\u00D6\u00ACcr",
           "zY~|\\\u00E4\u00DF\u00D6\n");
    addRow("back on US", us, "{}@\u00ACcr", "{}@\n");

    // Two layouts, the second one active: its AltGr is the real level-three modifier.
    const QString deAltGr = "@\u20AC{[]}\\|~\u00B5\u00B2\u00B3";
    addRow("us,de with German active: AltGr characters", {"us,de", 1}, deAltGr + "zY\u00ACcr", deAltGr + "zY\n");
    addRow("us,de with US active", {"us,de", 0}, "@{}zY\u00ACcr", "@{}zY\n");
    addRow("de,us with US active", {"de,us", 1}, "@{}zY\u00ACcr", "@{}zY\n");
    const QString frAltGr = "@#{[|\\^]}\u20AC~";
    addRow("us,fr with French active: AltGr characters", {"us,fr", 1}, frAltGr + "aqAQ\u00ACcr", frAltGr + "aqAQ\n");

    // Characters whose only key is a dead key: the dead key, then Space.
    addRow("German ^ is its dead key then Space", de, "2^3 x^2\u00ACcr", "2^3 x^2\n");
    addRow("German \u00E9 is only composed: nothing", de, "a\u00E9b\u00ACcr", "ab\n");
    addRow("Swiss ~ and ^", {"ch"}, "~/bin ^a\u00ACcr", "~/bin ^a\n");
    addRow("Swedish ^ and ~", {"se"}, "^~n\u00ACcr", "^~n\n");
    addRow("Spanish ^", {"es"}, "^e\u00ACcr", "^e\n");
    addRow("Portuguese ^ and ~", {"pt"}, "~a^e\u00ACcr", "~a^e\n");
    addRow("Belgian ~", {"be"}, "~n\u00ACcr", "~n\n");
    addRow("us,de with German active: ^ and \u00B0", {"us,de", 1}, "^o\u00B0\u00ACcr", "^o\u00B0\n");

    // Caps Lock on: letters in the case the command says, the rest as always.
    const QString mixed = "aA zZ Hello, World! 123 [x]";
    addRow("US with Caps Lock", {"us", 0, kCapsLock}, mixed + "\u00ACcr", mixed + "\n");
    addRow("German with Caps Lock", {"de", 0, kCapsLock}, "aA zZ \u00E4\u00C4 \u00F6\u00D6 \u00FC\u00DC 1!@\u00ACcr",
           "aA zZ \u00E4\u00C4 \u00F6\u00D6 \u00FC\u00DC 1!@\n");
    addRow("us,de German active with Caps Lock", {"us,de", 1, kCapsLock}, "yY\u00E4\u00C4@\u20AC\u00ACcr",
           "yY\u00E4\u00C4@\u20AC\n");
    addRow("French with Caps Lock: the digit row", {"fr", 0, kCapsLock}, "aA1&\u00E9\u00ACcr", "aA1&\u00E9\n");
    addRow("US with Caps Lock as Shift Lock", {"us", 0, kShiftLock, "caps:shiftlock"}, mixed + "\u00ACcr",
           mixed + "\n");
    // Shift Lock on: a character only on a dead key is the dead key with the lock
    // let go of, then Space (which the lock does not change).
    auto shiftLock = [](const char *layouts, int group = 0) {
        return Keyboard{layouts, group, kShiftLock, "caps:shiftlock"};
    };
    addRow("German with Shift Lock: ^ and AltGr \u00B8", shiftLock("de"), "2^3 x^2 c\u00B8 \u00B0\u00ACcr",
           "2^3 x^2 c\u00B8 \u00B0\n");
    addRow("Swiss with Shift Lock: ~ and ^", shiftLock("ch"), "~/bin ^a\u00ACcr", "~/bin ^a\n");
    addRow("Swedish with Shift Lock: ^ and ~", shiftLock("se"), "^~n\u00ACcr", "^~n\n");
    addRow("Spanish with Shift Lock: ^", shiftLock("es"), "^e\u00ACcr", "^e\n");
    addRow("Portuguese with Shift Lock: ~ and ^", shiftLock("pt"), "~a^e\u00ACcr", "~a^e\n");
    addRow("Belgian with Shift Lock: ~", shiftLock("be"), "~n\u00ACcr", "~n\n");
    addRow("French with Shift Lock: ^", shiftLock("fr"), "^a x^2\u00ACcr", "^a x^2\n");
    addRow("us,de German active with Shift Lock: ^ and \u00B0", shiftLock("us,de", 1), "^o\u00B0\u00ACcr",
           "^o\u00B0\n");
    addRow("back to US, no lock", us, "aA\u00ACcr", "aA\n");

    // The keys that had no code, and a chord, as a terminal takes them.
    addRow("Backspace, Tab, Shift+a", us, "x\u00ACbsy\u00ACtbz\u00ACs+a\u00ACcr", "y\tzA\n");
    // The held Shift shifts what comes before \u00AChu; Caps Lock is back on after it.
    addRow("a held chord key and Caps Lock", {"us", 0, kCapsLock}, "\u00AChd\u00ACs+xa\u00AChub\u00ACcr", "XAb\n");
    addRow("held Shift on German", de, "\u00AChd\u00ACs+z\u00ACp1y\u00AChuz\u00ACcr", "ZYz\n");
}

void TestX11Typing::clientReceivesText()
{
    QFETCH(QString, layouts);
    QFETCH(int, group);
    QFETCH(unsigned, locks);
    QFETCH(QString, options);
    QFETCH(QString, command);
    QFETCH(QString, text);

    QVERIFY(xtest::setLayout(layouts, options));
    QVERIFY(xtest::lockKeyboard(group, locks));
    PlayCommand(command);
    QCOMPARE(m_xterm.takeLine(10000), text);
    QCOMPARE(xtest::lockedModifiers() & (kShiftLock | kCapsLock), locks); // left as the user set it
}

QTEST_GUILESS_MAIN(TestX11Typing)
#include "test_x11_typing.moc"
