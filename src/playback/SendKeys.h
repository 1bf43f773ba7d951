#pragma once
// Key synthesis: one character or one virtual key turned into keyboard events on
// a Keyboard. Stateless; every call either sends its whole sequence or nothing,
// so a modifier is never left pressed.

#include "playback/Keyboard.h"

namespace SendKeys {

// Types one character with the key and shift state that type it in the active
// layout: Shift, Ctrl, Alt down as needed (in that order), the key down and up,
// then the modifiers up in the same order. Sends nothing when the character has
// no code page byte or no key of the layout types it.
void SendChar(playback::Keyboard &keyboard, char16_t character);

// Taps one key by virtual-key code, without modifiers. Sends nothing when the
// code does not fit in one byte.
void SendVirtualKey(playback::Keyboard &keyboard, int virtualKey);

} // namespace SendKeys
