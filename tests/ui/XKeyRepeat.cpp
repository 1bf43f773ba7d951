/*
 * Opens its own connection to the X server, changes only the delay and writes the interval it read
 * back unchanged, then closes the connection.
 */
#include "XKeyRepeat.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

bool setKeyRepeatDelay(unsigned milliseconds)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    unsigned delay = 0, interval = 0;
    const bool done = XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) &&
                      XkbSetAutoRepeatRate(display, XkbUseCoreKbd, milliseconds, interval);
    XCloseDisplay(display);
    return done;
}
