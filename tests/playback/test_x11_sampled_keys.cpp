// Keys as a game sees them that looks at the keyboard once a frame: a real X
// client samples the keys down (XQueryKeymap) at 30 and at 60 samples a second
// while a command plays, and must see every key of it, a chord's modifiers
// together with its key, and a key pressed twice as two presses.
#include "XDisplayHelpers.h"
#include "playback/PlayCommand.h"
#include "playback/QtPlayback.h"

#include <QtTest>

class TestX11SampledKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(xtest::holdServer()); }
    void everyKeyIsSampled_data();
    void everyKeyIsSampled();
};

namespace {

struct Sampled {
    QStringList keys; // each change of the keys down, "-" for none
    int longestGap = -1;
};

// Plays the command while a sampler looks at the keyboard RATE times a second.
Sampled sample(int rate, const QString &command)
{
    QProcess sampler;
    sampler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sampler.start(QStringLiteral(KEY_SAMPLER_PATH), {QString::number(rate)});
    Sampled result;
    if (!sampler.waitForStarted() || xtest::readLines(sampler, 2).value(0) != QLatin1String("ready"))
        return result;
    PlayCommand(command);
    QThread::msleep(200); // the sampler's last samples, after the last key went up
    sampler.write("stop\n");
    sampler.closeWriteChannel();
    sampler.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(sampler.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("gap ")))
            result.longestGap = line.mid(4).toInt();
        else
            result.keys << line;
    }
    return result;
}

// Whether every chord of expected was sampled, in order, each as a sample of
// its own: the same chord twice needs something else sampled between.
bool sampledInOrder(const QStringList &sampled, const QStringList &expected)
{
    qsizetype next = 0;
    for (const QString &keys : sampled)
        if (next < expected.size() && keys == expected[next])
            ++next;
    return next == expected.size();
}

} // namespace

void TestX11SampledKeys::everyKeyIsSampled_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("chords"); // the keys down together, in order

    struct Case {
        const char *name;
        const char *layout;
        QString command;
        QStringList chords;
    };
    const QList<Case> cases = {
        {"Ctrl+S", "us", "\u00ACc+s", {"Control_L+s"}},
        {"Ctrl+Shift+Enter", "us", "\u00ACc+\u00ACs+\u00AC13", {"Control_L+Return+Shift_L"}},
        {"Alt+F4", "us", "\u00ACa+\u00ACf4", {"Alt_L+F4"}},
        {"Alt, then f", "us", "\u00ACsmf", {"Alt_L", "f"}},
        {"characters with and without Shift", "us", "Hi!", {"Shift_L+h", "i", "1+Shift_L"}},
        {"the same key twice", "us", "aa", {"a", "a"}},
        {"Up three times", "us", "\u00ACup\u00ACup\u00ACup", {"Up", "Up", "Up"}},
        {"a German AltGr character", "de", "@", {"ISO_Level3_Shift+q"}},
        {"a German dead key and its Space", "de", "^", {"dead_circumflex", "space"}},
        {"a held key with a character typed in the hold",
         "us",
         "\u00AChdw\u00ACp1e\u00ACp1\u00AChu",
         {"w", "e+w", "w"}},
        {"a held chord with capitals typed in the hold",
         "us",
         "\u00AChd\u00ACs+w\u00ACp1A\u00ACp1x\u00ACp1\u00AChu",
         {"Shift_L+w", "Shift_L+a+w", "Shift_L+w", "Shift_L+w+x", "Shift_L+w"}},
        {"a held key typed again stays held", "us", "\u00AChda\u00ACp1a\u00ACp1b\u00ACp1\u00AChu", {"a", "a+b", "a"}},
    };
    for (const int rate : {30, 60})
        for (const Case &c : cases)
            QTest::addRow("%s at %d a second", c.name, rate) << rate << c.layout << c.command << c.chords;
}

void TestX11SampledKeys::everyKeyIsSampled()
{
    QFETCH(int, rate);
    QFETCH(QString, layout);
    QFETCH(QString, command);
    QFETCH(QStringList, chords);

    QVERIFY(xtest::setLayout(layout));
    QVERIFY(playback::checkPlaybackDisplay());
    // A sampler that fell behind its rate (a busy machine) cannot tell: such a
    // run is repeated. Every chord must be sampled, in order.
    const int steadyGap = playback::kTapHold - 2;
    Sampled sampled;
    for (int run = 0; run < 5; ++run) {
        sampled = sample(rate, command);
        QVERIFY2(sampled.longestGap >= 0, "the key sampler did not run");
        if (sampledInOrder(sampled.keys, chords) || sampled.longestGap <= steadyGap)
            break;
    }
    QVERIFY2(sampledInOrder(sampled.keys, chords) || sampled.longestGap <= steadyGap,
             qPrintable(QStringLiteral("the sampler could not keep %1 samples a second: a gap of %2 ms")
                            .arg(rate)
                            .arg(sampled.longestGap)));
    QVERIFY2(
        sampledInOrder(sampled.keys, chords),
        qPrintable(QStringLiteral("sampled %1, not every one of %2").arg(sampled.keys.join(' '), chords.join(' '))));
    QCOMPARE(sampled.keys.value(sampled.keys.size() - 1, QStringLiteral("-")),
             QStringLiteral("-")); // nothing left down
}

QTEST_GUILESS_MAIN(TestX11SampledKeys)
#include "test_x11_sampled_keys.moc"
