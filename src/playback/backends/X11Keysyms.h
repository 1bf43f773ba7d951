#pragma once
// What X keysyms mean to the key synthesis: the character a keysym types, and the
// keysym of each virtual key that names a key rather than a character.

#include <X11/X.h>

#include <cstdint>

namespace playback::x11 {

// The character a keysym types, 0 for none. Number pad keysyms count only when
// includeKeypad is set: a character is looked up on the main keys, as on Windows.
char32_t keysymCharacter(KeySym keysym, bool includeKeypad);

// The keysym of a virtual key that stands for a named key (Enter, Tab, arrows,
// F1-F24, modifiers, the number pad, ...); NoSymbol for letters, digits,
// punctuation keys and unknown codes.
KeySym namedKeysym(std::uint8_t virtualKey);

// The virtual key whose named keysym this is, 0 for none.
std::uint8_t virtualKeyOfNamedKeysym(KeySym keysym);

inline bool isDeadKeysym(KeySym keysym)
{
    return keysym >= 0xFE50 && keysym <= 0xFE8C; // XK_dead_grave .. XK_dead_greek
}

// The character a dead key gives when Space follows it, where that is the dead
// key's own character (^ ~ ` and the spacing cedilla, macron and ring); 0 for the
// others: dead acute and dead diaeresis give ' and " with Space on X.
char32_t deadKeyCharacter(KeySym keysym);

inline bool isLatinLetterKeysym(KeySym keysym)
{
    return (keysym >= 'a' && keysym <= 'z') || (keysym >= 'A' && keysym <= 'Z');
}

} // namespace playback::x11
