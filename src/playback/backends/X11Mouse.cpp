// The mouse of an X display: XTest's button events, at the pointer's place. The
// wheel is buttons 4 and 5, one press and release a notch.
#include "playback/backends/X11Keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace playback {

void X11Keyboard::mouseEvent(std::uint8_t button, bool down)
{
    if (button < 1 || button > 5)
        return;
    if (button >= 4) {
        if (!down)
            return;
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    } else {
        XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
    }
    XFlush(m_display);
}

} // namespace playback
