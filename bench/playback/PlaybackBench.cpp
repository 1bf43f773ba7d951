// Plays commands through the X11 keyboard into an X client (a second connection
// with a window that has the focus) and prints:
//  - per command size, the time per item beyond the 25 / 50 ms waits, the
//    pauses of pause codes and the 50 ms each tap holds its key;
//  - what the tap's length costs a long command of characters and codes;
//  - the time from the call of SendChar to the client's receipt of the key press.
#include "playback/PlayCommand.h"
#include "playback/QtPlayback.h"
#include "playback/SendKeys.h"

#include <QCoreApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An X client of its own: a window that holds the keyboard focus.
class Receiver {
public:
    bool open()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(m_display, m_window);
        for (XEvent e;;) {
            XNextEvent(m_display, &e);
            if (e.type == MapNotify)
                break;
        }
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        return true;
    }

    // Blocks until a key press of a key that is not a modifier arrives.
    void waitForCharacterPress()
    {
        for (XEvent e;;) {
            XNextEvent(m_display, &e);
            if (e.type == KeyPress && !IsModifierKey(XLookupKeysym(&e.xkey, 0)))
                return;
        }
    }

    // Takes in everything that has arrived, waiting up to two seconds for the
    // expected key presses: the events of the last key may still be on their way
    // from the other connection. Returns the number of key presses.
    int drain(int expected = 0)
    {
        int presses = 0;
        const auto start = Clock::now();
        do {
            XSync(m_display, False);
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                presses += e.type == KeyPress;
            }
            if (presses >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (millisecondsSince(start) < 2000);
        return presses;
    }

private:
    Display *m_display = nullptr;
    Window m_window = 0;
};

struct Item {
    const char16_t *text;
    int wait; // before the item, and its pause
    int presses;
    int hold; // how long its key is held down as a tap
};

// A mix of plain characters (with and without Shift), special keys, key numbers,
// a chord (Ctrl+S: two presses), a held key and a pause, whose wait counts as
// specified.
using playback::kCharacterWait;
using playback::kEscapeWait;
using playback::kPauseStep;
using playback::kTapHold;
constexpr Item kItems[] = {{u"t", kCharacterWait, 1, kTapHold},
                           {u"E", kCharacterWait, 2, kTapHold},
                           {u"l", kCharacterWait, 1, kTapHold},
                           {u"\u00AClt", kEscapeWait, 1, kTapHold},
                           {u"o", kCharacterWait, 1, kTapHold},
                           {u"5", kCharacterWait, 1, kTapHold},
                           {u"`065", kEscapeWait, 1, kTapHold},
                           {u"\u00ACcr", kEscapeWait, 1, kTapHold},
                           {u"\u00ACc+", kEscapeWait, 0, 0},
                           {u"s", kCharacterWait, 2, kTapHold},
                           {u"\u00AChd", kEscapeWait, 0, 0},
                           {u"w", kCharacterWait, 1, 0},
                           {u"\u00ACp1", kEscapeWait + kPauseStep, 0, 0},
                           {u"\u00AChu", kEscapeWait, 0, 0}};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Receiver receiver;
    if (!receiver.open() || !playback::checkPlaybackDisplay()) {
        std::fprintf(stderr, "no X display with XTEST: %s\n", qPrintable(playback::playbackProblem()));
        return 1;
    }
    const auto keyboard = playback::keyboardBackend();

    std::printf("Time per item beyond the specified waits (target under 1 ms)\n");
    std::printf("%8s %8s %14s %14s %14s %10s\n", "items", "runs", "median ms", "worst ms", "waits ms", "presses");
    for (const int items : {1, 20, 200}) {
        const int runs = items == 1 ? 40 : items == 20 ? 5 : 2;
        std::vector<double> overheads;
        int waits = 0, expectedPresses = 0;
        QString command;
        for (int i = 0; i < items; ++i) {
            const Item &item = kItems[i % std::size(kItems)];
            command += QString::fromUtf16(item.text);
            waits += item.wait + item.hold;
            expectedPresses += item.presses;
        }
        int presses = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            PlayCommand(command);
            overheads.push_back((millisecondsSince(start) - waits) / items);
            presses = receiver.drain(expectedPresses);
            if (presses != expectedPresses) {
                std::fprintf(stderr, "the client received %d key presses, expected %d\n", presses, expectedPresses);
                return 1;
            }
        }
        std::printf("%8d %8d %14.3f %14.3f %14d %10d\n", items, runs, median(overheads),
                    *std::max_element(overheads.begin(), overheads.end()), waits, presses);
    }

    // A long command, as a chat line with a few codes: what the taps' length adds
    // to the waits between its items.
    {
        const QString line =
            QStringLiteral("\u00ACcrThanks for the game, see you all tomorrow!\u00ACcr\u00ACc+s\u00ACup\u00ACdn");
        int characters = 0, escapes = 0;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == QChar(0x00AC)) {
                ++escapes;
                i += 2;
            } else {
                ++characters;
            }
        }
        const int keyItems = characters + escapes - 1; // "¬c+" is no key of its own
        const int betweenItems = characters * kCharacterWait + escapes * kEscapeWait;
        std::vector<double> times;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            PlayCommand(line);
            times.push_back(millisecondsSince(start));
            receiver.drain(1);
        }
        std::printf("\nA long command: %d characters, %d codes (%d keys)\n", characters, escapes, keyItems);
        std::printf("%14s %14s %14s %14s\n", "waits ms", "taps ms", "played ms", "taps add");
        std::printf("%14d %14d %14.0f %13.0f%%\n", betweenItems, keyItems * kTapHold, median(times),
                    100.0 * (median(times) - betweenItems) / betweenItems);
    }

    // How much of that is the operating system's sleep itself running late.
    std::vector<double> lateness;
    for (int i = 0; i < 40; ++i) {
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(kCharacterWait));
        lateness.push_back(millisecondsSince(start) - kCharacterWait);
    }
    std::printf("%8s %8s %14.3f   (a bare %d ms sleep running late, included above)\n", "sleep", "40", median(lateness),
                kCharacterWait);

    std::printf("\nSendChar to the client's key press (target under 2 ms at the median)\n");
    const char16_t characters[] = u"aZ5@x(";
    std::vector<double> latencies;
    for (int i = 0; i < 400; ++i) {
        const char16_t c = characters[i % 6];
        const auto start = Clock::now();
        SendKeys::SendChar(*keyboard, c);
        receiver.waitForCharacterPress();
        latencies.push_back(millisecondsSince(start));
        receiver.drain();
    }
    std::printf("%8s %12s %12s %12s %12s\n", "samples", "median ms", "p90 ms", "p99 ms", "worst ms");
    std::printf("%8zu %12.3f %12.3f %12.3f %12.3f\n", latencies.size(), median(latencies), percentile(latencies, 0.9),
                percentile(latencies, 0.99), *std::max_element(latencies.begin(), latencies.end()));
    return 0;
}
