// An X client that looks at the keyboard the way many games do: once a frame it
// asks for the keys that are down (XQueryKeymap), and reacts to nothing else.
//   KeySampler RATE    samples RATE times a second on a fixed grid
// It writes "ready" once it samples, then one line each time the keys down differ
// from the sample before: the level-one keysyms of the keys, sorted, joined by
// "+", or "-" for none. A line "stop" on its standard input (or its end) makes it
// write "gap N", the longest time in ms between two of its samples, and exit.
//   KeySampler once        writes the keys down now, as above, and exits
//   KeySampler repeat KEY  writes "on" or "off": whether the key (a keysym
//                          name, "F12") repeats when held
//   KeySampler caps        writes "on" or "off": whether Caps Lock is locked
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double milliseconds(const timespec &t)
{
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

std::string keysDown(Display *display)
{
    char keys[32];
    XQueryKeymap(display, keys);
    std::vector<std::string> names;
    for (int code = 8; code < 256; ++code) {
        if (!(keys[code / 8] & (1 << (code % 8))))
            continue;
        const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
        const char *name = XKeysymToString(keysym);
        names.push_back(name ? name : std::to_string(code));
    }
    if (names.empty())
        return "-";
    std::sort(names.begin(), names.end());
    std::string line = names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        line += "+" + names[i];
    return line;
}

bool stopAsked()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0; // "stop", or the end of the input
}

} // namespace

int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(nullptr);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (display && mode == "once") {
        std::printf("%s\n", keysDown(display).c_str());
        return 0;
    }
    if (display && mode == "repeat" && argc > 2) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
        XKeyboardState state;
        XGetKeyboardControl(display, &state);
        if (!code)
            return 2;
        std::printf("%s\n", (state.auto_repeats[code / 8] >> (code % 8)) & 1 ? "on" : "off");
        return 0;
    }
    if (display && mode == "caps") {
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        std::printf("%s\n", state.locked_mods & LockMask ? "on" : "off");
        return 0;
    }
    const int rate = std::atoi(mode.c_str());
    if (rate <= 0 || !display) {
        std::fprintf(stderr, "usage: KeySampler RATE | once | repeat KEY | caps, with an X display\n");
        return 2;
    }
    const long period = 1000000000L / rate;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    std::string last = keysDown(display);
    std::printf("ready\n%s\n", last.c_str());
    std::fflush(stdout);
    double previous = milliseconds(next), longestGap = 0;
    while (!stopAsked()) {
        next.tv_nsec += period;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::string keys = keysDown(display);
        longestGap = std::max(longestGap, milliseconds(now) - previous);
        previous = milliseconds(now);
        if (keys != last) {
            std::printf("%s\n", keys.c_str());
            std::fflush(stdout);
            last = keys;
        }
    }
    std::printf("gap %.0f\n", longestGap);
    std::fflush(stdout);
    return 0;
}
