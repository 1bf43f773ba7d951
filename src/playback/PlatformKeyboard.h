#pragma once
// The keyboard of the system the program runs on; the build picks the backend
// that implements it (X11 on Linux, user32 on Windows).

#include "playback/Keyboard.h"

#include <memory>
#include <string>

namespace playback {

// Null when keys cannot be sent here; problem then says why, in words for the user.
std::unique_ptr<Keyboard> openPlatformKeyboard(std::string &problem);

// Lets go of every key that the system still holds down for key synthesis, as
// a run killed in the middle of a command leaves them: on X11 the keys of the
// XTEST device; on Windows nothing, where the data folder's file names them.
void releaseSynthesisedKeys();

// The lock keys that key synthesis turned off for keys that are down (on X11,
// Caps Lock or Shift Lock around a chord's key, or a character no key types
// with them on) are written to path while they are off, so that the start after
// a kill turns them on again: restoreLocksLeftOff(path). Windows turns no lock
// off; there both do nothing.
void keepLocksOffIn(const std::string &path);
void restoreLocksLeftOff(const std::string &path);

} // namespace playback
