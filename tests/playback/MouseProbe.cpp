// A small X client under the pointer that takes the keyboard focus and writes one
// line for every button and key event it receives: "button press <n> <state>",
// "button release <n> <state>", "key press <keysym> <state>" and
// "key release <keysym> <state>". It writes "ready" once its window has the focus
// and the pointer is in it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display, window,
                 ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                     FocusChangeMask | EnterWindowMask);
    XMapRaised(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    XWarpPointer(display, None, window, 0, 0, 0, 0, 100, 50);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (bool focused = false, entered = false; !(focused && entered);) {
        XEvent event;
        XNextEvent(display, &event);
        focused = focused || event.type == FocusIn;
        entered = entered || event.type == EnterNotify;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            continue;
        }
        if (event.type == ButtonPress || event.type == ButtonRelease) {
            std::printf("button %s %u 0x%x\n", event.type == ButtonPress ? "press" : "release", event.xbutton.button,
                        event.xbutton.state);
        } else if (event.type == KeyPress || event.type == KeyRelease) {
            char text[16];
            KeySym keysym = NoSymbol;
            XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            const char *name = XKeysymToString(keysym);
            std::printf("key %s %s 0x%x\n", event.type == KeyPress ? "press" : "release", name ? name : "NoSymbol",
                        event.xkey.state);
        } else {
            continue;
        }
        std::fflush(stdout);
    }
}
