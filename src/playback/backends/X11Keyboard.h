#pragma once
// The keyboard of an X display: XKB for the layout, XTest for the key events.
// Works for every X11 client, and for X clients under XWayland, where it types
// with the compositor's layout (X11TestKeyboard.h).
//
// Windows types AltGr characters with Ctrl+Alt; X does not. A character's Ctrl
// press (scan code 0) is held back until the next event: when that is its Alt
// press, the pair goes out as the layout's AltGr key (ISO_Level3_Shift), and the
// first of their two releases lets it go. Any other next event sends the held Ctrl first, so the order of events
// is always the order in which they were given.
//
// A character that no key types with the user's Shift Lock or Caps Lock on, and
// a chord's key, get the lock released from their key's press, and set again
// when the last such key is up. A keypad digit gets Num Lock set around it.

#include "playback/Keyboard.h"
#include "playback/backends/X11TestKeyboard.h"

#include <map>
#include <memory>
#include <string>

struct _XDisplay; // Xlib's Display, kept out of this header: its macros clash with Qt's

namespace playback {
namespace x11 {
class X11KeyMap;
}

class X11Keyboard : public Keyboard {
public:
    // Connects to the display (the DISPLAY variable's when null). On failure
    // returns null and says why in problem.
    static std::unique_ptr<X11Keyboard> open(const char *displayName, std::string &problem);
    ~X11Keyboard() override;

    X11Keyboard(const X11Keyboard &) = delete;
    X11Keyboard &operator=(const X11Keyboard &) = delete;

    std::int16_t vkKeyScan(unsigned char ansiByte) override;
    std::int16_t vkKeyScanUnlocked(unsigned char ansiByte) override;
    bool isDeadKey(std::int16_t keyScan) override;
    unsigned mapVirtualKey(unsigned virtualKey, unsigned mapType) override;
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    // XTest's button events (backends/X11Mouse.cpp).
    void mouseEvent(std::uint8_t button, bool down) override;

private:
    X11Keyboard(_XDisplay *display, int xkbEventBase);

    // Picks up a new keymap, a switch of the active group and the lock state.
    void refresh();
    void sendKey(unsigned char keycode, bool press);
    void sendVirtualKey(std::uint8_t virtualKey, bool press);
    void noteLocksToRelease(std::int16_t keyScan);

    // CtrlHeldBack: a Ctrl press waits for the next event. Held: the AltGr key is
    // down for Ctrl+Alt. WaitingFor...Up: it is up again, and the other release is
    // still to come (and is swallowed).
    enum class AltGr { Off, CtrlHeldBack, Held, WaitingForAltUp, WaitingForCtrlUp };

    _XDisplay *m_display;
    int m_xkbEventBase;
    x11::TestKeyboard m_testKeyboard; // the device XTest's keys go through
    std::unique_ptr<x11::X11KeyMap> m_map;
    AltGr m_altGr = AltGr::Off;

    // The locks to let go of at the press of each key whose last look-up needs
    // them released; the keys that are down with locks released, and those locks.
    std::map<std::uint8_t, unsigned> m_locksToReleaseFor;
    std::map<std::uint8_t, unsigned> m_keysUnlocked;
    unsigned m_locksReleased = 0;
    unsigned m_lockedModifiers = 0;   // as the server has them
    std::uint8_t m_numLockSetFor = 0; // the keypad digit down with Num Lock set for it
};

} // namespace playback
