#pragma once
// Catches the X errors of the requests made while it lives (instead of Xlib's
// default handler, which ends the process): a window may vanish between the
// event that named it and the request that reads it.

#include <X11/Xlib.h>

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display *display) : m_display(display)
    {
        s_lastError = 0;
        m_previous = XSetErrorHandler(onError);
    }
    ~X11ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    X11ErrorTrap(const X11ErrorTrap &) = delete;
    X11ErrorTrap &operator=(const X11ErrorTrap &) = delete;

    // The code of the last error so far (0: none); waits for the server's answers.
    int lastError()
    {
        XSync(m_display, False);
        return s_lastError;
    }

private:
    static int onError(Display *, XErrorEvent *error)
    {
        s_lastError = error->error_code;
        return 0;
    }

    static inline int s_lastError = 0;
    Display *m_display;
    XErrorHandler m_previous;
};
