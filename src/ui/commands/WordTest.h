#pragma once
// Test Word: plays one word's command as Hands Free would, into the window that
// has the focus once a countdown has run out, so that the user has the time to
// bring that window to the front. Escape cancels the countdown, in any window
// (Tellwick takes the key from the desktop while it counts) and in Tellwick's own.
// The command is never typed into Tellwick itself.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class GlobalHotkey;
class QShortcut;
class QWidget;

class WordTest : public QObject {
    Q_OBJECT
public:
    static constexpr int CountdownSeconds = 3;
    // How long the outcome stays on the status line.
    static constexpr int OutcomeMilliseconds = 5000;

    // window: Tellwick's main window, whose own Escape also cancels.
    // player: plays a command string. notice: shows a text on the status line,
    // an empty one clears it. ownWindowActive: whether Tellwick has the focus.
    WordTest(QWidget *window, std::function<void(const QString &)> player, std::function<void(const QString &)> notice,
             std::function<bool()> ownWindowActive);
    ~WordTest() override;

    // Starts the countdown for the word's command (a test already counting is
    // replaced).
    void start(const QString &word, const QString &command);
    void cancel();
    bool counting() const { return m_timer.isActive(); }

    // The texts the status line shows.
    static QString countdownText(const QString &word, int seconds);
    static QString sentText(const QString &word);
    static QString cancelledText(const QString &word);
    static QString ownWindowText(const QString &word);

signals:
    void finished();
    // The test ended: the word, the outcome the status line shows, and whether
    // the command was typed.
    void tested(const QString &word, const QString &outcome, bool sent, const QString &command);

private:
    void tick();
    void stopCounting();
    void showOutcome(const QString &text);

    std::function<void(const QString &)> m_player;
    std::function<void(const QString &)> m_notice;
    std::function<bool()> m_ownWindowActive;
    QTimer m_timer;
    QTimer m_outcome;
    QShortcut *m_escapeHere = nullptr;
    std::unique_ptr<GlobalHotkey> m_escape;
    QString m_word;
    QString m_command;
    int m_left = 0;
};
