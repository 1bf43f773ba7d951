#pragma once
// The command-string interpreter, free of any toolkit.
//
// A command is read left to right as items:
//   "¬" + two characters   special key (Enter, Alt, arrows, F1-F12, Esc, Tab,
//                          Backspace, Delete, Insert, Home, End, Page Up/Down,
//                          the Windows key), or one of the codes below; 3 wide;
//   "`" + three characters key by number: three ASCII digits are the virtual-key
//                          code itself ("`112" is F1), 4 wide;
//   anything else          one character, typed through SendChar.
// Before every item the pacing yields to window events, then waits 25 ms before a
// character and 50 ms before an escape. Unknown or cut-off codes and groups that
// are not three digits send nothing but keep their width.
//
// Every tap holds its key down for kTapHold before letting it go (its modifiers
// down around it), so that a game that looks at the keyboard once a frame, at
// 30 frames a second or more, sees it. A key pressed again right after its own
// tap stays up as long before it goes down again.
//
// Codes that send no key of their own:
//   "s+" "c+" "a+" "w+"  Shift, Ctrl, Alt, the Windows key: held down around the
//                        next key item (character, special key or key number),
//                        in the order written, and let go after it in reverse.
//                        They stack. A character in such a chord is its key with
//                        the Shift or AltGr it needs itself and no lock taken
//                        into account ("¬c+A" is Ctrl+Shift+A); a dead key gets
//                        no Space. A key item that sends nothing takes the
//                        modifiers with it, unpressed.
//   "hd"                 the next key item goes down and stays down, its
//                        modifiers too, until "hu" or the end of the command;
//                        what is typed meanwhile goes on top of the held keys
//                        and lets go of none of them (a held Shift shifts it);
//   "hu"                 lets go of every key held, the latest first;
//   "hr"                 the next key item is not typed: it names a held key
//                        to let go of alone, with the modifiers that went down
//                        with it ("¬hdw¬hda¬hrw" keeps A down); nothing when
//                        that key is not held;
//   "p1" .. "p9"         pauses 100 .. 900 ms, beyond the escape's own 50 ms.
// The mouse codes "ml" "mr" "mm" "wu" "wd" are key items too (MouseCodes.h).

#include "playback/Keyboard.h"
#include "playback/Pacing.h"

#include <optional>
#include <string>

namespace playback {

inline constexpr int kCharacterWait = 25;
inline constexpr int kEscapeWait = 50;
inline constexpr int kPauseStep = 100; // "¬p1" .. "¬p9" pause 1 .. 9 steps
// How long a tap holds its key down: longer than a frame at 30 frames a second
// (33 ms), with room for a frame that runs late.
inline constexpr int kTapHold = 50;

// The virtual-key code of a special-key code ("cr", "UP", "f1", "fx", ...), or
// nothing when the code is not one. Enter is not a virtual key: see isEnterCode.
std::optional<int> specialKeyCode(std::u16string_view code);
bool isEnterCode(std::u16string_view code);

// The modifier a chord code ("s+", "C+", ...) holds: kVkLeftShift, kVkLeftControl,
// kVkLeftMenu or kVkLeftWindows.
std::optional<int> modifierCode(std::u16string_view code);
bool isHoldCode(std::u16string_view code);    // "hd"
bool isReleaseCode(std::u16string_view code); // "hu": lets go of every held key
// "hr": the next key item lets go of that key alone, if it is held (with the
// modifiers that went down with it); it sends nothing when the key is not held.
bool isReleaseOneCode(std::u16string_view code);
// The milliseconds of a pause code ("p1" .. "p9").
std::optional<int> pauseCode(std::u16string_view code);

// The virtual-key code of a key-number group: exactly three ASCII digits whose
// value fits in one byte.
std::optional<int> keyNumberCode(std::u16string_view group);

} // namespace playback

// Plays one command string. Takes its own copy of the text, keeps no state
// outside the call, and so may be re-entered from inside pacing.yield().
void PlayCommand(std::u16string text, playback::Keyboard &keyboard, playback::Pacing &pacing);
