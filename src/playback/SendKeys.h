#pragma once
// Key synthesis: one character or one virtual key turned into keyboard events on
// a Keyboard. Stateless; every call either sends its whole sequence or nothing,
// so a modifier is never left pressed.

#include "playback/Keyboard.h"

#include <optional>
#include <vector>

namespace SendKeys {

// Types one character with the key and shift state that type it in the active
// layout: Shift, Ctrl, Alt down as needed (in that order), the key down and up,
// then the modifiers up in the same order; a dead key is followed by a tap of
// Space, which makes it type its own character. Sends nothing when the character
// has no code page byte or no key of the layout types it.
void SendChar(playback::Keyboard &keyboard, char16_t character);

// Taps one key by virtual-key code, without modifiers. Sends nothing when the
// code does not fit in one byte.
void SendVirtualKey(playback::Keyboard &keyboard, int virtualKey);

// The events of one key, split where it is held down: press goes out first,
// release when the key is let go; then the taps that follow it (the Space after
// a dead key), each a stroke of its own.
struct Stroke {
    std::vector<playback::KeyEvent> press;
    std::vector<playback::KeyEvent> release;
    std::vector<Stroke> then;
};

// The stroke of SendChar, or of the character's key in a chord (chord: the key
// with the shift state the character needs with no lock on, and no Space after a
// dead key). Nothing when SendChar would send nothing.
std::optional<Stroke> charStroke(playback::Keyboard &keyboard, char16_t character, bool chord);

// The stroke of SendVirtualKey; nothing when the code does not fit in one byte.
std::optional<Stroke> virtualKeyStroke(playback::Keyboard &keyboard, int virtualKey);

// A held modifier of a chord (kVkLeftShift, kVkLeftControl, kVkLeftMenu,
// kVkLeftWindows): the left-hand key with its scan code; only the Windows key
// carries the extended flag.
Stroke modifierStroke(playback::Keyboard &keyboard, std::uint8_t virtualKey);

void send(playback::Keyboard &keyboard, const std::vector<playback::KeyEvent> &events);

// A stroke and the taps that follow it, each let go at once: what SendChar and
// SendVirtualKey send.
void sendWhole(playback::Keyboard &keyboard, const Stroke &stroke);

} // namespace SendKeys
