// PlayCommand as the program runs it: window events run in its yields, a timer
// tick there plays a nested command, and the outer command goes on unchanged.
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"

#include <QtTest>

using playback::KeyEvent;
using playback::RecorderKeyboard;

namespace {

// The characters typed, one per key press: "abc" for a, b, c.
QString pressed(const std::vector<KeyEvent> &events)
{
    QString keys;
    for (const auto &e : events)
        if (!(e.flags & playback::kKeyUp))
            keys += QChar(e.virtualKey).toLower();
    return keys;
}

// Runs action in a timer tick that comes due right after the first release of key.
void onTimerTickAfterRelease(RecorderKeyboard &keyboard, char key, std::function<void()> action)
{
    auto armed = std::make_shared<bool>(true);
    keyboard.setEventObserver([armed, key, action](const KeyEvent &e) {
        if (*armed && e.virtualKey == static_cast<unsigned char>(key) && (e.flags & playback::kKeyUp)) {
            *armed = false;
            QTimer::singleShot(0, action);
        }
    });
}

} // namespace

class TestQtPlayback : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase() { playback::setKeyboardBackend(nullptr); }
    void nestedCommandPlaysWholeThenOuterGoesOn();
    void outerCommandKeepsItsOwnCopy();
    void outerCommandKeepsItsKeyboard();
    void waitsBeforeEveryItem();

private:
    std::shared_ptr<RecorderKeyboard> m_keyboard;
};

void TestQtPlayback::init()
{
    m_keyboard = std::make_shared<RecorderKeyboard>();
    playback::setKeyboardBackend(m_keyboard);
}

void TestQtPlayback::nestedCommandPlaysWholeThenOuterGoesOn()
{
    int nested = 0;
    onTimerTickAfterRelease(*m_keyboard, 'A', [&] {
        ++nested;
        PlayCommand(QStringLiteral("xy\u00ACcr"));
    });
    PlayCommand(QStringLiteral("abc"));
    QCOMPARE(nested, 1);
    QCOMPARE(pressed(m_keyboard->events()), QStringLiteral("axy\rbc"));
    // Every press has its release right behind it: nothing was left held.
    for (std::size_t i = 0; i < m_keyboard->events().size(); i += 2)
        QCOMPARE(m_keyboard->events()[i + 1].virtualKey, m_keyboard->events()[i].virtualKey);
}

void TestQtPlayback::outerCommandKeepsItsOwnCopy()
{
    QString command = QStringLiteral("abcd");
    onTimerTickAfterRelease(*m_keyboard, 'A', [&] { command = QStringLiteral("zz"); });
    PlayCommand(command);
    QCOMPARE(command, QStringLiteral("zz"));
    QCOMPARE(pressed(m_keyboard->events()), QStringLiteral("abcd"));
}

void TestQtPlayback::outerCommandKeepsItsKeyboard()
{
    auto other = std::make_shared<RecorderKeyboard>();
    onTimerTickAfterRelease(*m_keyboard, 'A', [&] { playback::setKeyboardBackend(other); });
    PlayCommand(QStringLiteral("abc"));
    QCOMPARE(pressed(m_keyboard->events()), QStringLiteral("abc"));
    PlayCommand(QStringLiteral("d"));
    QCOMPARE(pressed(other->events()), QStringLiteral("d"));
}

void TestQtPlayback::waitsBeforeEveryItem()
{
    // Three characters and two escapes: at least 3 * 25 + 2 * 50 ms.
    QElapsedTimer clock;
    clock.start();
    PlayCommand(QStringLiteral("ab\u00ACup`065c"));
    QVERIFY2(clock.elapsed() >= 175, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(pressed(m_keyboard->events()), QStringLiteral("ab&ac"));
}

QTEST_GUILESS_MAIN(TestQtPlayback)
#include "test_qt_playback.moc"
