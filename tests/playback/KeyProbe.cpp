// A small X client that takes the keyboard focus and writes one line for every key
// event it receives: "press <keysym> <state>" or "release <keysym> <state>";
// with --keycodes, "... <state> key <keycode>", so that a release names its key
// whatever the modifiers did to its keysym. It writes "ready" once its window
// has the focus.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool keycodes = argc > 1 && std::strcmp(argv[1], "--keycodes") == 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == FocusIn)
            break;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            continue;
        }
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        char text[16];
        KeySym keysym = NoSymbol;
        XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        const char *name = XKeysymToString(keysym);
        std::printf("%s %s 0x%x", event.type == KeyPress ? "press" : "release", name ? name : "NoSymbol",
                    event.xkey.state);
        if (keycodes)
            std::printf(" key %u", event.xkey.keycode);
        std::printf("\n");
        std::fflush(stdout);
    }
}
