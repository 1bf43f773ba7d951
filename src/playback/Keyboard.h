#pragma once
// The keyboard as the key synthesis sees it: the user32 services it is built on.
// Every backend (Windows, X11, the test recorder) implements exactly these, so
// that SendKeys runs unchanged on each of them.

#include <cstdint>

namespace playback {

// Shift-state bits in the high byte of a key scan result.
inline constexpr std::int16_t kShiftBit = 0x100;
inline constexpr std::int16_t kCtrlBit = 0x200;
inline constexpr std::int16_t kAltBit = 0x400;

// Virtual keys of the modifiers.
inline constexpr std::uint8_t kVkShift = 0x10;
inline constexpr std::uint8_t kVkControl = 0x11;
inline constexpr std::uint8_t kVkMenu = 0x12;

// Virtual keys of the left-hand modifiers and of the Windows key.
inline constexpr std::uint8_t kVkLeftShift = 0xA0;
inline constexpr std::uint8_t kVkLeftControl = 0xA2;
inline constexpr std::uint8_t kVkLeftMenu = 0xA4;
inline constexpr std::uint8_t kVkLeftWindows = 0x5B;

// keybd_event flags.
inline constexpr std::uint32_t kExtendedKey = 1;
inline constexpr std::uint32_t kKeyUp = 2;
// Marks an event that is the mouse's (playback/MouseCodes.h): its virtual key is
// the button, kKeyUp its release.
inline constexpr std::uint32_t kMouseEvent = 0x10000;

// MapVirtualKeyA map types.
inline constexpr unsigned kVirtualKeyToScanCode = 0;
inline constexpr unsigned kVirtualKeyToChar = 2;

// One key event, as keybd_event takes it.
struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uintptr_t extraInfo = 0;
    bool operator==(const KeyEvent &) const = default;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // VkKeyScanA: the key and shift state that type the code page byte in the
    // active layout. Low byte: virtual-key code; high byte: kShiftBit, kCtrlBit,
    // kAltBit. -1 when no key types it. The shift state is the one to press with
    // the lock keys as they are now: with Caps Lock on, a letter's Shift is turned
    // around, so that the letter arrives in the case asked for.
    virtual std::int16_t vkKeyScan(unsigned char ansiByte) = 0;

    // The key and shift state that type the code page byte with no lock key on:
    // the key a chord presses (Ctrl+S is the S key with Ctrl, whatever Caps Lock
    // says). A backend that needs the locks released for it does so around the
    // key's press and release.
    virtual std::int16_t vkKeyScanUnlocked(unsigned char ansiByte) = 0;

    // Whether the key and shift state of a vkKeyScan result are a dead key, which
    // types its own character only when Space follows it.
    virtual bool isDeadKey(std::int16_t keyScan) = 0;

    // MapVirtualKeyA: kVirtualKeyToChar gives the unshifted character of the key
    // (0 when the key yields none); kVirtualKeyToScanCode gives its scan code
    // (0 when it has none).
    virtual unsigned mapVirtualKey(unsigned virtualKey, unsigned mapType) = 0;

    // keybd_event: queues one key event for the window with the keyboard focus.
    virtual void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                            std::uintptr_t extraInfo) = 0;

    // A mouse button pressed or released where the pointer is, as X numbers the
    // buttons (1 left, 2 middle, 3 right); 4 and 5 turn the wheel one notch up
    // and down, when down is true. Where there is no mouse it does nothing.
    virtual void mouseEvent(std::uint8_t /*button*/, bool /*down*/) {}
};

} // namespace playback
