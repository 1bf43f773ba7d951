#pragma once
// The keyboard of the system the program runs on; the build picks the backend
// that implements it (X11 on Linux, user32 on Windows).

#include "playback/Keyboard.h"

#include <memory>
#include <string>

namespace playback {

// Null when keys cannot be sent here; problem then says why, in words for the user.
std::unique_ptr<Keyboard> openPlatformKeyboard(std::string &problem);

} // namespace playback
