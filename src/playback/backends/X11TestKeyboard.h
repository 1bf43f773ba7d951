#pragma once
// XTest's key events go through the keymap of the server's XTEST keyboard, a
// slave device of its own, not through the keymap the core keyboard shows: the
// core keyboard takes over the map of whichever of its keyboards sent the last
// key. Xorg and Xvfb give every keyboard the layout that is set (setxkbmap), so
// the two maps are one. XWayland gives the compositor's layout only to its own
// keyboard device and the core keyboard: the XTEST keyboard keeps the server's
// default US map, and an XTest key that follows a key of the user's keyboard
// makes it the core keyboard's too. A German "z" then came out as "y", and every
// character US has no key for not at all.
//
// So before it types, the keyboard looks at the XTEST keyboard's map and, when
// it is not that of the keyboard the user types on, gives it that map, and
// types with the map the XTEST keyboard then has.

struct _XDisplay; // Xlib's Display, kept out of this header: its macros clash with Qt's

namespace playback::x11 {

class TestKeyboard {
public:
    explicit TestKeyboard(_XDisplay *display) : m_display(display) {}

    // Gives the XTEST keyboard the user's keymap where it has another, and
    // returns the XKB device ID of the keymap XTest's keys go through: the
    // XTEST keyboard's, or the core keyboard's where the server has no XInput 2
    // to name the devices.
    unsigned follow();

private:
    _XDisplay *m_display;
    int m_userKeyboard = -1; // the keyboard the user typed on last, as last seen
};

} // namespace playback::x11
