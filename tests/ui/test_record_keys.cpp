// Record Keys under a real X server: keys pressed with xdotool into the dialog
// become the command text of a table, and that text, played back into a real X
// client, gives the same key presses and releases as xdotool's own keys did.
#include "playback/QtPlayback.h"
#include "ui/commands/RecordKeysDialog.h"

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

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

} // namespace

class TestRecordKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(xdotool({"version"})); }
    void keysBecomeTheCommandThatPlaysThem_data();
    void keysBecomeTheCommandThatPlaysThem();
};

void TestRecordKeys::keysBecomeTheCommandThatPlaysThem_data()
{
    QTest::addColumn<QList<QStringList>>("xdotoolRuns"); // each one xdotool call
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events"); // key events the keys make
    const QString n = QStringLiteral("\u00AC");
    QTest::newRow("characters") << QList<QStringList>{{"type", "--delay", "30", "Hi!"}} << "Hi!" << 10;
    QTest::newRow("Enter, F5, F10, Tab") << QList<QStringList>{{"key", "--delay", "30", "Return", "F5", "F10", "Tab"}}
                                         << n + "cr" + n + "f5" + n + "fx" + n + "tb" << 8;
    QTest::newRow("Ctrl+S") << QList<QStringList>{{"key", "ctrl+s"}} << n + "c+s" << 4;
    QTest::newRow("Ctrl+Shift+A") << QList<QStringList>{{"key", "ctrl+shift+a"}} << n + "c+A" << 6;
    QTest::newRow("Alt+F4") << QList<QStringList>{{"key", "alt+F4"}} << n + "a+" + n + "f4" << 4;
    QTest::newRow("arrows, Home, Page Down")
        << QList<QStringList>{{"key", "--delay", "30", "Up", "Left", "Home", "Next"}}
        << n + "up" + n + "lt" + n + "hm" + n + "pd" << 8;
    QTest::newRow("W held while A is typed")
        << QList<QStringList>{{"keydown", "w"}, {"key", "a"}, {"keyup", "w"}} << n + "hdwa" + n + "hu" << 4;
}

void TestRecordKeys::keysBecomeTheCommandThatPlaysThem()
{
    QFETCH(QList<QStringList>, xdotoolRuns);
    QFETCH(QString, text);
    QFETCH(int, events);
    QVERIFY(xdotool({"mousemove", "0", "0"}));

    // The keys into the dialog.
    RecordKeysDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // No window manager hands it the focus: the test does.
    QVERIFY(xdotool({"windowfocus", "--sync", QString::number(dialog.winId())}));
    QTRY_VERIFY(dialog.isActiveWindow());
    for (const QStringList &run : xdotoolRuns)
        QVERIFY(xdotool(run));
    QTRY_COMPARE(dialog.recorded(), text);
    dialog.reject();
    QTRY_VERIFY(!dialog.isVisible());

    // The same keys, and then the text played back, into a real X client.
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(KEY_PROBE_PATH), {});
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
}

QTEST_MAIN(TestRecordKeys)
#include "test_record_keys.moc"
