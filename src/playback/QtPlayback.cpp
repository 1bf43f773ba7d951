/*
 * Joins the command interpreter to a Qt program: it picks the keyboard, paces playback through the
 * Qt event loop and reports a display that takes no keys. PlayCommand asks keyboardBackend() for
 * an installed keyboard, else the platform's, and either plays through it or goes to
 * tellUserOnce(). The choice, the problem text and the told-once flags sit in one process-wide
 * state that has no lock, so the calls belong on one thread.
 */
#include "playback/QtPlayback.h"

#include "playback/Pacing.h"
#include "playback/PlatformKeyboard.h"
#include "playback/PlayCommand.h"
#include "playback/held/KeysDown.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <chrono>
#include <thread>

namespace playback {
namespace {

struct PlaybackState {
    std::shared_ptr<Keyboard> installed;
    std::shared_ptr<Keyboard> platform;
    bool platformOpened = false;
    QString problem;
    std::function<void(const QString &)> noticeHandler;
    bool userTold = false;
    bool warned = false;
};

PlaybackState &state()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static PlaybackState s;
    return s;
}

class EventLoopPacing : public Pacing {
public:
    void yield() override
    {
        // Without an application object there is no event queue to run, and playback goes on with
        // the waits alone.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    // At least the time asked for: a sleep that the system ends a timer tick early
    // would shorten a tap below what a game needs to see it.
    void wait(int milliseconds) override
    {
        // The deadline is fixed once on a clock that does not jump; if a 50 ms sleep returns after
        // 49 ms, the loop sleeps the remaining 1 ms.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
            std::this_thread::sleep_for(end - now);
    }
};

QString noticeText()
{
    return QStringLiteral("Keys cannot be sent on this display, so Tellwick will not type any commands.\n\n") +
           state().problem;
}

void tellUserOnce()
{
    PlaybackState &s = state();
    if (s.userTold)
        return;
    // userTold stays false on this path, so a handler set later still gets the message; warned
    // merely keeps the warning output from repeating.
    if (!s.noticeHandler) {
        if (!s.warned)
            qWarning("%s", qPrintable(noticeText()));
        s.warned = true;
        return;
    }
    s.userTold = true; // before the call: the handler may run events that play commands
    s.noticeHandler(noticeText());
}

} // namespace

std::shared_ptr<Keyboard> keyboardBackend()
{
    PlaybackState &s = state();
    // Tested before the platform is opened, so an installed keyboard keeps the real one from being
    // touched.
    if (s.installed)
        return s.installed;
    if (!s.platformOpened) {
        // Marks the attempt, not its success: after a failure later calls return the same null
        // pointer and the stored problem instead of trying again.
        s.platformOpened = true;
        std::string problem;
        s.platform = openPlatformKeyboard(problem);
        s.problem = QString::fromStdString(problem);
    }
    return s.platform;
}

void setKeyboardBackend(std::shared_ptr<Keyboard> keyboard)
{
    state().installed = std::move(keyboard);
}

void setPlaybackNoticeHandler(std::function<void(const QString &)> handler)
{
    state().noticeHandler = std::move(handler);
}

bool checkPlaybackDisplay()
{
    if (keyboardBackend())
        return true;
    tellUserOnce();
    return false;
}

QString playbackProblem()
{
    return keyboardBackend() ? QString() : state().problem;
}

} // namespace playback

void PlayCommand(const QString &text)
{
    // Held for the whole playback, whatever the events in its yields install.
    const std::shared_ptr<playback::Keyboard> keyboard = playback::keyboardBackend();
    if (!keyboard) {
        playback::tellUserOnce();
        return;
    }
    playback::TrackedKeyboard tracked(keyboard);
    playback::EventLoopPacing pacing;
    PlayCommand(text.toStdU16String(), tracked, pacing);
}
