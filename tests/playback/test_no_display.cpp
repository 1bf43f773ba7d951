// Without an X display the program still runs: playback types nothing and the
// user is told once.
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"

#include <QtTest>

class TestNoDisplay : public QObject {
    Q_OBJECT
private slots:
    // The variable goes before the first test runs, so playback finds no display from its very
    // first look.
    void initTestCase() { qunsetenv("DISPLAY"); }
    void tellsTheUserOnce();
    void aRecorderStillWorks();
};

void TestNoDisplay::tellsTheUserOnce()
{
    // Before the user interface has a handler, the notice goes to the warning output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Keys cannot be sent on this display"));
    bool yielded = false;
    // A zero timer fires as soon as the event loop runs, so yielded stays false only if
    // PlayCommand does not process events.
    QTimer::singleShot(0, [&] { yielded = true; });
    PlayCommand(QStringLiteral("abc"));
    QVERIFY2(!yielded, "a playback that types nothing must not run window events");

    QStringList notices;
    // From here notices go to the list. Two checks and one more playback must add a single entry
    // between them, while playbackProblem() still gives the reason afterwards.
    playback::setPlaybackNoticeHandler([&](const QString &message) { notices << message; });
    QVERIFY(!playback::checkPlaybackDisplay());
    QVERIFY(!playback::checkPlaybackDisplay());
    PlayCommand(QStringLiteral("abc"));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0].startsWith("Keys cannot be sent on this display"));
    QVERIFY(notices[0].contains("There is no X display"));
    QVERIFY(playback::playbackProblem().startsWith("There is no X display to type into."));
}

void TestNoDisplay::aRecorderStillWorks()
{
    auto recorder = std::make_shared<playback::RecorderKeyboard>();
    // A backend set by hand stands in for the missing display: the check passes, and the letter
    // arrives as two events, press and release.
    playback::setKeyboardBackend(recorder);
    QVERIFY(playback::checkPlaybackDisplay());
    PlayCommand(QStringLiteral("a"));
    QCOMPARE(recorder->events().size(), std::size_t(2));
    playback::setKeyboardBackend(nullptr);
    QVERIFY(!playback::keyboardBackend());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "test_no_display.moc"
