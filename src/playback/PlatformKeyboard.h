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

} // namespace playback
