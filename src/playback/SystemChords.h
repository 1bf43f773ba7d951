#pragma once
// The chords of a command that the desktop acts on instead of the program with
// the focus: any key with the Windows key, the Windows key alone, Ctrl+Alt with
// a letter, a function key, Delete or Backspace, and Alt+F4. With them a command
// can open a terminal or the Run box and type a line into it; a voice file from
// someone else is shown with them before it plays (see the main window's check).

#include <string>
#include <string_view>
#include <vector>

namespace playback {

// The system chords command presses, named as a person reads them ("Ctrl+Alt+T",
// "Windows+R", "Windows", "Alt+F4", "Ctrl+Alt+Backspace"), each once, in the order
// they are first pressed. What is pressed is what the interpreter sends, held
// keys and key numbers included; the Shift or AltGr a character needs for itself
// is not a chord.
std::vector<std::u16string> systemChords(std::u16string_view command);

} // namespace playback
