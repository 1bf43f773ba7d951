// The X11 listening key and focus watcher against a real X server, with real
// X clients: xdotool presses keys as a keyboard would, xterm records what it
// receives, a small X client records every key event it gets, and a window
// manager says which window is active.
#include "ui/desktop/FocusWatcher.h"
#include "ui/desktop/GlobalHotkey.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a loaded machine may take for an X client to start or answer.
constexpr int LongWait = 30000;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

// A shown window of that title: one that is only created cannot take the focus.
QString windowNamed(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), "^" + title + "$"});
    search.waitForFinished(30000);
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).trimmed();
}

// An xterm of a window class of its own whose cat writes what it receives to a file.
struct Terminal {
    QProcess process;
    QString file;
    QString window;

    bool start(const QString &windowClass, const QString &title, const QString &folder)
    {
        file = folder + "/" + title + ".txt";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xterm"), {"-u8", "-class", windowClass, "-title", title, "-e", "sh", "-c",
                                                "stty -echo; exec cat > '" + file + "'"});
        return QTest::qWaitFor(
            [&] {
                window = windowNamed(title);
                return !window.isEmpty() && QFile::exists(file);
            },
            LongWait);
    }
    QByteArray received() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ~Terminal()
    {
        process.kill();
        process.waitForFinished();
    }
};

// A small X client with the focus that writes a line per key event it receives
// ("press a 0x0", "release F12 0x10"); the lines so far, after "ready".
struct Probe {
    QProcess process;
    QByteArray lines;

    bool start()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KEY_PROBE_PATH), {});
        return process.waitForStarted() && QTest::qWaitFor([&] { return read().startsWith("ready\n"); }, LongWait);
    }
    const QByteArray &read()
    {
        lines += process.readAllStandardOutput();
        return lines;
    }
    // The events of one key: its keysym's name.
    QStringList eventsOf(const char *keysym)
    {
        QStringList events;
        for (const QByteArray &line : read().split('\n'))
            if (line.split(' ').value(1) == keysym)
                events << QString::fromLatin1(line.split(' ').value(0));
        return events;
    }
    ~Probe()
    {
        process.kill();
        process.waitForFinished();
    }
};

const NamedKey &key(const char *name)
{
    const NamedKey *found = findListeningKey(QString::fromLatin1(name));
    Q_ASSERT(found);
    return *found;
}

} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT
private slots:
    void theKeyIsTakenFromEveryWindow()
    {
        QTemporaryDir dir;
        Terminal terminal;
        QVERIFY(terminal.start("GameTerm", "game", dir.path()));
        QVERIFY(xdotool({"windowfocus", "--sync", terminal.window}));

        std::unique_ptr<GlobalHotkey> hotkey = createGlobalHotkey();
        QVERIFY(hotkey->grab(key("F12"), true).isEmpty());
        QSignalSpy pressed(hotkey.get(), &GlobalHotkey::pressed);
        QSignalSpy released(hotkey.get(), &GlobalHotkey::released);

        QVERIFY(xdotool({"keydown", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, LongWait);
        QTest::qWait(1000); // long enough for the key to repeat, were it repeating
        // Keys typed while it is held reach the focused program, every one of them.
        QVERIFY(xdotool({"type", "abc"}));
        QVERIFY(xdotool({"key", "Return"}));
        QVERIFY(xdotool({"keyup", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(released.count(), 1, LongWait);
        QCOMPARE(pressed.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(terminal.received(), QByteArray("abc\n"), LongWait);

        // With Caps Lock and Num Lock on the key is still taken.
        QVERIFY(xdotool({"key", "Caps_Lock", "Num_Lock"}));
        QVERIFY(xdotool({"key", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(released.count(), 2, LongWait);
        QCOMPARE(pressed.count(), 2);
        QVERIFY(xdotool({"key", "Caps_Lock", "Num_Lock"}));
        QVERIFY(xdotool({"key", "Return"}));
        // ... and the key never reached the terminal.
        QTRY_COMPARE_WITH_TIMEOUT(terminal.received(), QByteArray("abc\n\n"), LongWait);

        // Released, the key is the focused program's again.
        hotkey->release();
        QVERIFY(xdotool({"key", "F12", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(terminal.received().contains("24~"), LongWait);
        QCOMPARE(pressed.count(), 2);
    }

    // Neither the press nor the release of the key reaches the focused program,
    // in either use and whatever the lock keys; the keys typed while it is held
    // reach it, and Tellwick hears the key. Given back, the program sees it again.
    void theFocusedProgramSeesNothingOfTheKey_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QStringList>("locks"); // keys that turn locks on around the case
        QTest::newRow("push to talk") << true << QStringList{};
        QTest::newRow("push to talk, Caps Lock and Num Lock on") << true << QStringList{"Caps_Lock", "Num_Lock"};
        QTest::newRow("toggle") << false << QStringList{};
    }
    void theFocusedProgramSeesNothingOfTheKey()
    {
        QFETCH(bool, hold);
        QFETCH(QStringList, locks);
        Probe probe;
        QVERIFY(probe.start());
        if (!locks.isEmpty())
            QVERIFY(xdotool(QStringList{"key"} + locks));
        QTemporaryDir dir;
        const QString taken = dir.filePath("taken.dat");
        std::unique_ptr<GlobalHotkey> hotkey = createGlobalHotkey();
        hotkey->setTakenKeyFile(taken);
        QVERIFY(hotkey->grab(key("F12"), hold).isEmpty());
        QVERIFY(QFile::exists(taken)); // the key's own actions, while they are replaced
        QSignalSpy pressed(hotkey.get(), &GlobalHotkey::pressed);
        QSignalSpy released(hotkey.get(), &GlobalHotkey::released);

        for (int round = 1; round <= 2; ++round) {
            QVERIFY(xdotool({"keydown", "F12"}));
            QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), round, LongWait);
            QVERIFY(xdotool({"type", "12"}));
            QVERIFY(xdotool({"keyup", "F12"}));
            if (hold)
                QTRY_COMPARE_WITH_TIMEOUT(released.count(), round, LongWait);
        }
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(probe.eventsOf("Return"), QStringList({"press", "release"}), LongWait);
        QCOMPARE(probe.eventsOf("F12"), QStringList());
        QCOMPARE(probe.eventsOf("1"), QStringList({"press", "release", "press", "release"}));
        QCOMPARE(probe.eventsOf("2"), QStringList({"press", "release", "press", "release"}));
        QCOMPARE(pressed.count(), 2);

        hotkey->release();
        QVERIFY(!QFile::exists(taken));
        QVERIFY(xdotool({"key", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(probe.eventsOf("F12"), QStringList({"press", "release"}), LongWait);
        if (!locks.isEmpty())
            QVERIFY(xdotool(QStringList{"key"} + locks));
    }

    // Suspended (Tellwick's own playback presses the key), the key reaches the
    // focused program and is not taken; resumed, it is taken again.
    void aSuspendedKeyPasses()
    {
        QTemporaryDir dir;
        Terminal terminal;
        QVERIFY(terminal.start("GameTerm", "game", dir.path()));
        QVERIFY(xdotool({"windowfocus", "--sync", terminal.window}));
        std::unique_ptr<GlobalHotkey> hotkey = createGlobalHotkey();
        hotkey->setTakenKeyFile(dir.filePath("taken.dat"));
        QVERIFY(hotkey->grab(key("F12"), false).isEmpty());
        QSignalSpy pressed(hotkey.get(), &GlobalHotkey::pressed);

        hotkey->suspend();
        QVERIFY(xdotool({"key", "F12", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(terminal.received().contains("24~"), LongWait);
        hotkey->resume();
        QVERIFY(xdotool({"key", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, LongWait);
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(terminal.received().count('\n'), 2, LongWait);
        QCOMPARE(terminal.received().count("24~"), 1);
    }

    void aKeyAnotherProgramHoldsIsRefused()
    {
        std::unique_ptr<GlobalHotkey> first = createGlobalHotkey();
        std::unique_ptr<GlobalHotkey> second = createGlobalHotkey();
        QVERIFY(first->grab(key("Pause"), false).isEmpty());
        QCOMPARE(second->grab(key("Pause"), false), QString("Another program already uses the Pause key."));
        first->release();
        QVERIFY(second->grab(key("Pause"), false).isEmpty());
    }

    void theFocusedProgramIsNamed()
    {
        QProcess wm;
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(wm.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [] {
                return run(QStringLiteral("sh"), {"-c", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"});
            },
            LongWait));
        QTemporaryDir dir;
        Terminal alpha, bravo;
        QVERIFY(alpha.start("AlphaTerm", "alpha", dir.path()));
        QVERIFY(bravo.start("BravoTerm", "bravo", dir.path()));

        std::unique_ptr<FocusWatcher> watcher = createFocusWatcher();
        QSignalSpy changed(watcher.get(), &FocusWatcher::focusChanged);
        QVERIFY(watcher->start());
        for (const Terminal *t : {&alpha, &bravo, &alpha}) {
            const QString windowClass = t == &alpha ? "AlphaTerm" : "BravoTerm";
            changed.clear();
            QVERIFY(xdotool({"windowactivate", "--sync", t->window}));
            // The window manager may still be handing the focus to the terminal
            // it mapped last: the change that counts is the one to this terminal.
            QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty() && changed.last().at(0).toStringList().value(1) == windowClass,
                                     LongWait);
            const QStringList names = changed.last().at(0).toStringList();
            QCOMPARE(names.value(0), QString("xterm")); // the instance name
            QCOMPARE(names.value(1), windowClass);
            QVERIFY2(names.contains("xterm"), qPrintable(names.join(',')));
        }
        wm.kill();
        wm.waitForFinished();
    }
};

QTEST_MAIN(TestX11Desktop)
#include "test_x11_desktop.moc"
