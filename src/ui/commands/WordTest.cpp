/*
 * Counts down in ticks of one second, then plays a word's command unless the program's own window
 * has the focus. start() sets the word, the command and the timer; the countdown ends in cancel()
 * or in the last tick(), and both go through stopCounting() so that the timer and the two Escape
 * routes stop together. Each of these endings shows its outcome, which m_outcome later clears, and
 * emits tested before finished.
 */
#include "ui/commands/WordTest.h"

#include "ui/desktop/GlobalHotkey.h"

#include <QShortcut>
#include <QWidget>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Escape as the desktop-wide key backends take it: X keysym, Windows virtual key.
const NamedKey EscapeKey{"Esc", 0xff1b, 0x1b, Qt::Key_Escape};

} // namespace

WordTest::WordTest(QWidget *window, std::function<void(const QString &)> player,
                   std::function<void(const QString &)> notice, std::function<bool()> ownWindowActive)
    : QObject(window), m_player(std::move(player)), m_notice(std::move(notice)),
      m_ownWindowActive(std::move(ownWindowActive))
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WordTest::tick);
    m_outcome.setSingleShot(true);
    m_outcome.setInterval(OutcomeMilliseconds);
    connect(&m_outcome, &QTimer::timeout, this, [this] { m_notice(QString()); });
    // Enabled only while a countdown runs, so that Escape keeps its usual use in the window the
    // rest of the time.
    m_escapeHere = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    m_escapeHere->setContext(Qt::ApplicationShortcut);
    m_escapeHere->setEnabled(false);
    connect(m_escapeHere, &QShortcut::activated, this, &WordTest::cancel);
}

// Defined here because the header only declares GlobalHotkey, and unique_ptr needs the whole type
// to delete it.
WordTest::~WordTest() = default;

QString WordTest::countdownText(const QString &word, int seconds)
{
    return QStringLiteral("Testing %1 in %2 s (Esc cancels)").arg(quoted(word)).arg(seconds);
}

QString WordTest::sentText(const QString &word)
{
    return QStringLiteral("Test of %1: command sent").arg(quoted(word));
}

QString WordTest::cancelledText(const QString &word)
{
    return QStringLiteral("Test of %1 cancelled").arg(quoted(word));
}

QString WordTest::ownWindowText(const QString &word)
{
    return QStringLiteral("Test of %1: not sent, Tellwick had the focus").arg(quoted(word));
}

void WordTest::start(const QString &word, const QString &command)
{
    m_word = word;
    m_command = command;
    m_left = CountdownSeconds;
    // A timer left from an earlier outcome would otherwise blank the countdown text.
    m_outcome.stop();
    m_escapeHere->setEnabled(true);
    // Made on the first test and kept, so pressed is connected once and one key press calls
    // cancel() once.
    if (!m_escape) {
        m_escape = createGlobalHotkey();
        connect(m_escape.get(), &GlobalHotkey::pressed, this, &WordTest::cancel);
    }
    // Where another program has Escape, it still cancels in Tellwick's window.
    m_escape->grab(EscapeKey, false);
    // Starting a running timer begins its second afresh, so a test that replaces another gets its
    // full countdown.
    m_timer.start();
    m_notice(countdownText(m_word, m_left));
}

void WordTest::cancel()
{
    // Both Escape routes lead here; a second call for the same countdown does nothing.
    if (!counting())
        return;
    stopCounting();
    showOutcome(cancelledText(m_word));
    emit tested(m_word, cancelledText(m_word), false, m_command);
    emit finished();
}

// Runs before the command is played, so an Escape that the command types is not taken by the grab.
void WordTest::stopCounting()
{
    m_timer.stop();
    m_escapeHere->setEnabled(false);
    if (m_escape)
        m_escape->release();
}

void WordTest::tick()
{
    // With CountdownSeconds at 3, start() shows 3, the first two ticks show 2 and 1, and the third
    // gets past this test.
    if (--m_left > 0) {
        m_notice(countdownText(m_word, m_left));
        return;
    }
    stopCounting();
    // Keys typed into Tellwick would edit the voice file: they go only elsewhere.
    if (m_ownWindowActive()) {
        showOutcome(ownWindowText(m_word));
        emit tested(m_word, ownWindowText(m_word), false, m_command);
        emit finished();
        return;
    }
    const QString word = m_word;
    m_notice(sentText(word));          // before playing: playback runs window events
    const QString command = m_command; // a test started during playback replaces it
    m_player(command);
    // Shown again so that the outcome's time on the status line counts from the end of playback.
    showOutcome(sentText(word));
    emit tested(word, sentText(word), true, command);
    emit finished();
}

void WordTest::showOutcome(const QString &text)
{
    m_notice(text);
    m_outcome.start();
}
