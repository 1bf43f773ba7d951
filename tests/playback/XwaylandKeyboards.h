#pragma once
// What the keyboards of an XWayland server hold, for tests that type into it.
// Xlib's macros clash with Qt's headers, so this side keeps Qt out.

#include <string>

namespace xwayland {

// Opens one connection to the X server at display and keeps it until the next
// call or releaseDisplay(): XWayland ends when its last client leaves.
bool holdDisplay(const std::string &display);
// Closes it, before the server goes away.
void releaseDisplay();

// The XInput id of the keyboard whose name contains part ("XTEST",
// "xwayland-keyboard"), -1 when there is none.
int keyboardId(const std::string &part);

// The id of the keyboard that the core keyboard's keymap comes from now: the
// one that sent the last key.
int coreKeyboardSource();

// The keysym name that a key gives without modifiers in the first group of a
// keyboard's keymap (a device id, or XkbUseCoreKbd); empty when there is none.
std::string keysymOf(unsigned device, int keycode);

} // namespace xwayland
