#pragma once
// The command-string interpreter, free of any toolkit.
//
// A command is read left to right as items:
//   "¬" + two characters   special key (Enter, Alt, arrows, F1-F12), 3 wide;
//   "`" + three characters key by number: three ASCII digits are the virtual-key
//                          code itself ("`112" is F1), 4 wide;
//   anything else          one character, typed through SendChar.
// Before every item the pacing yields to window events, then waits 25 ms before a
// character and 50 ms before an escape. Unknown or cut-off codes and groups that
// are not three digits send nothing but keep their width.

#include "playback/Keyboard.h"
#include "playback/Pacing.h"

#include <optional>
#include <string>

namespace playback {

inline constexpr int kCharacterWait = 25;
inline constexpr int kEscapeWait = 50;

// The virtual-key code of a special-key code ("cr", "UP", "f1", "fx", ...), or
// nothing when the code is not one. Enter is not a virtual key: see isEnterCode.
std::optional<int> specialKeyCode(std::u16string_view code);
bool isEnterCode(std::u16string_view code);

// The virtual-key code of a key-number group: exactly three ASCII digits whose
// value fits in one byte.
std::optional<int> keyNumberCode(std::u16string_view group);

} // namespace playback

// Plays one command string. Takes its own copy of the text, keeps no state
// outside the call, and so may be re-entered from inside pacing.yield().
void PlayCommand(std::u16string text, playback::Keyboard &keyboard, playback::Pacing &pacing);
