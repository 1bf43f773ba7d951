#pragma once
// X server helpers that need Xlib, kept apart from the Qt code: Xlib's macros
// clash with Qt's headers.

#include <string>

namespace xtest {

// Keeps one connection to the X server open for the rest of the process. An X
// server resets when its last client leaves, and a reset throws away the layout
// that setxkbmap has just set; it also refuses clients while it resets.
bool holdServer();

// The name of the symbols of the server's active keymap ("pc+de+inet(evdev)"),
// empty when the server cannot be asked.
std::string activeSymbolsName();

// Locks the keyboard's group (0 for the first layout of "us,de", 1 for the second)
// and sets the locked modifiers (Caps Lock is LockMask, a Shift Lock ShiftMask) as
// a user's lock keys would; waits until the server has done both.
bool lockKeyboard(int group, unsigned lockedModifiers);

// The locked modifiers now; ~0u when the server cannot be asked.
unsigned lockedModifiers();

} // namespace xtest
