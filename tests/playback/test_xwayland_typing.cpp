// PlayCommand types into an X client under XWayland, with the layout of the
// Wayland compositor (weston) around it: an xterm whose shell copies every line
// it receives into a file. XWayland gives the compositor's layout to the core
// keyboard and its own keyboard only; the XTEST keyboard that XTest's keys go
// through keeps the US map XWayland starts it with. Every row starts from that
// state, after the user's last key came from the compositor's keyboard (the
// core keyboard then shows the compositor's layout) or from another program's
// XTest key (the core keyboard then shows the US map too).
#include "XtermRecorder.h"
#include "XwaylandKeyboards.h"
#include "playback/QtPlayback.h"
#include "playback/backends/X11Keyboard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kKeyAd06 = 29;              // z on German, y on US
constexpr unsigned kCoreKeyboard = 0x100; // XkbUseCoreKbd

int run(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

class TestXwaylandTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientReceivesText_data();
    void clientReceivesText();
    void followsTheCompositorsLayoutChanges();

private:
    bool startCompositor(const QString &layout);
    void stopCompositor();
    QString typed(const QString &command);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_compositor;
    XtermRecorder m_xterm;
    QString m_layout;
    QString m_host;
    QString m_display;
};

void TestXwaylandTyping::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestXwaylandTyping::cleanupTestCase()
{
    stopCompositor();
}

void TestXwaylandTyping::stopCompositor()
{
    playback::setKeyboardBackend(nullptr);
    m_xterm.stop();
    xwayland::releaseDisplay();
    if (m_compositor) {
        m_compositor->terminate();
        m_compositor->waitForFinished();
        m_compositor.reset();
    }
    m_layout.clear();
}

bool TestXwaylandTyping::startCompositor(const QString &layout)
{
    stopCompositor();
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_compositor->start(QStringLiteral(WESTON_XWAYLAND_PATH), {layout});
    m_host.clear();
    m_display.clear();
    QElapsedTimer clock;
    clock.start();
    while (m_display.isEmpty() && clock.elapsed() < 60000) {
        const bool running = m_compositor->state() != QProcess::NotRunning;
        m_compositor->waitForReadyRead(100);
        while (m_compositor->canReadLine()) {
            const QString line = QString::fromUtf8(m_compositor->readLine()).trimmed();
            if (line.startsWith("HOST="))
                m_host = line.mid(5);
            if (line.startsWith("DISPLAY="))
                m_display = line.mid(8);
        }
        if (!running)
            break;
    }
    if (m_display.isEmpty() || m_host.isEmpty()) {
        qWarning("weston with the %s layout did not start: %s (exit code %d), it printed \"%s\"", qPrintable(layout),
                 qPrintable(m_compositor->errorString()), m_compositor->exitCode(),
                 m_compositor->readAllStandardOutput().constData());
        return false;
    }
    if (!xwayland::holdDisplay(m_display.toStdString())) {
        qWarning("no XWayland with XInput 2 at %s under weston", qPrintable(m_display));
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("LC_ALL", "C.UTF-8");
    env.remove("WAYLAND_DISPLAY");
    if (const QString error = m_xterm.start(m_dir.filePath(layout + "-typed.txt"), env, 30000); !error.isEmpty()) {
        qWarning("under XWayland: %s", qPrintable(error));
        return false;
    }
    m_layout = layout;
    return true;
}

// Plays the command, which ends with an Enter, and returns the line the xterm received.
QString TestXwaylandTyping::typed(const QString &command)
{
    PlayCommand(command);
    return m_xterm.takeLine(30000);
}

void TestXwaylandTyping::clientReceivesText_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("lastKeyFromXTest");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");

    // German: the letters US has elsewhere or not at all, Shift and AltGr
    // characters, ^ (its dead key, then Space), and the <> key. \u00B4 has no key
    // that types it, as on any X server: its dead key and Space compose an
    // apostrophe. (A grave accent in a command begins a key number.)
    const QString german = "z\u00E4y#";
    const QString umlauts = "\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF";
    const QString shifted = "!\"\u00A7$%&/()=?\u00B0'*_:;>";
    const QString altGr = "@\u20AC~{}[]\\|\u00B5\u00B2\u00B3";
    for (const bool xtest : {false, true}) {
        const char *last = xtest ? "after another program's XTest key" : "after a key of the compositor";
        const auto row = [&](const char *what, const QString &command, const QString &text) {
            QTest::addRow("de, %s: %s", last, what) << "de" << xtest << command + "\u00ACcr" << text + "\n";
        };
        row("z\u00E4y#", german, german);
        row("umlauts and \u00DF", umlauts, umlauts);
        row("Shift characters", shifted, shifted);
        row("AltGr characters", altGr, altGr);
        row("dead keys", "2^3 \u00B4x^2", "2^3 x^2");
        row("yY zZ <>|", "yY zZ <>|", "yY zZ <>|");
    }
    // US, for comparison: the same characters where US has them.
    for (const bool xtest : {false, true}) {
        const char *last = xtest ? "after another program's XTest key" : "after a key of the compositor";
        const auto row = [&](const char *what, const QString &command, const QString &text) {
            QTest::addRow("us, %s: %s", last, what) << "us" << xtest << command + "\u00ACcr" << text + "\n";
        };
        row("z\u00E4y# without \u00E4", german, "zy#");
        row("no umlauts, \u00B0 or \u20AC", umlauts + "\u00B0\u20AC\u00B5x", "x");
        row("US punctuation", "@~{}[]\\|^'\"<>;:", "@~{}[]\\|^'\"<>;:");
    }
}

void TestXwaylandTyping::clientReceivesText()
{
    QFETCH(QString, layout);
    QFETCH(bool, lastKeyFromXTest);
    QFETCH(QString, command);
    QFETCH(QString, text);

    if (layout != m_layout)
        QVERIFY(startCompositor(layout));
    const int xtest = xwayland::keyboardId("XTEST");
    const int compositorKeyboard = xwayland::keyboardId("xwayland-keyboard");
    QVERIFY2(xtest >= 0 && compositorKeyboard >= 0, "XWayland has no XTEST keyboard or no keyboard of its own");
    const std::string layoutKey = layout == "de" ? "z" : "y";

    // The XTEST keyboard has the US map XWayland starts it with (setxkbmap on
    // that device alone), and the user's last key sets the core keyboard's map.
    QCOMPARE(run("setxkbmap", {"-device", QString::number(xtest), "-layout", "us", "-option", ""}, m_display), 0);
    if (lastKeyFromXTest) {
        QCOMPARE(run("xdotool", {"key", "Shift_L"}, m_display), 0);
        QTRY_COMPARE_WITH_TIMEOUT(xwayland::coreKeyboardSource(), xtest, 30000);
    } else {
        // The compositor hands XWayland its keys once the xterm's window has its
        // focus, which a loaded machine gives it late: the key is pressed again
        // until XWayland has it.
        QElapsedTimer clock;
        clock.start();
        while (xwayland::coreKeyboardSource() != compositorKeyboard && clock.elapsed() < 30000) {
            QCOMPARE(run("xdotool", {"key", "Shift_L"}, m_host), 0);
            QTest::qWait(100);
        }
        QCOMPARE(xwayland::coreKeyboardSource(), compositorKeyboard);
    }
    QCOMPARE(xwayland::keysymOf(xtest, kKeyAd06), std::string("y"));
    QCOMPARE(xwayland::keysymOf(compositorKeyboard, kKeyAd06), layoutKey);
    QCOMPARE(xwayland::keysymOf(kCoreKeyboard, kKeyAd06), lastKeyFromXTest ? std::string("y") : layoutKey);

    std::string problem;
    std::shared_ptr<playback::Keyboard> keyboard = playback::X11Keyboard::open(qPrintable(m_display), problem);
    QVERIFY2(keyboard, problem.c_str());
    playback::setKeyboardBackend(keyboard);
    const QString got = typed(command);
    playback::setKeyboardBackend(nullptr);
    QCOMPARE(got, text);
}

// The user switches the compositor's layout while Tellwick runs: the next
// command follows it, with the keyboard Tellwick opened before.
void TestXwaylandTyping::followsTheCompositorsLayoutChanges()
{
    if (m_layout != "de")
        QVERIFY(startCompositor("de"));
    std::string problem;
    std::shared_ptr<playback::Keyboard> keyboard = playback::X11Keyboard::open(qPrintable(m_display), problem);
    QVERIFY2(keyboard, problem.c_str());
    playback::setKeyboardBackend(keyboard);
    const int compositorKeyboard = xwayland::keyboardId("xwayland-keyboard");
    const QString command = "z\u00E4y@\u20AC\u00ACcr";
    const struct {
        const char *layout;
        QString text;
    } steps[] = {{"de", "z\u00E4y@\u20AC\n"}, {"us", "zy@\n"}, {"de", "z\u00E4y@\u20AC\n"}};
    for (const auto &step : steps) {
        // weston's X11 backend takes the layout of the X server it runs on.
        QCOMPARE(run("setxkbmap", {"-layout", step.layout, "-option", ""}, m_host), 0);
        const std::string layoutKey = step.layout == QLatin1String("de") ? "z" : "y";
        QTRY_COMPARE_WITH_TIMEOUT(xwayland::keysymOf(compositorKeyboard, kKeyAd06), layoutKey, 30000);
        QCOMPARE(typed(command), step.text);
    }
    playback::setKeyboardBackend(nullptr);
}

QTEST_GUILESS_MAIN(TestXwaylandTyping)
#include "test_xwayland_typing.moc"
