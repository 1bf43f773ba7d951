#pragma once
// What Caps Lock does to a character's key: on a letter key it turns the Shift
// around, so a command's "a" needs Shift while the lock is on and its "A" does
// not. A key belongs to a letter when the letter's other case sits on the same
// key with the Shift turned around (digits and punctuation have no other case).

#include "playback/Keyboard.h"

#include <cstdint>

namespace playback {

// The key scan result to press with Caps Lock on, given the key scan results of
// the character and of its other case (anything for a character without one).
inline std::int16_t keyScanUnderCapsLock(std::int16_t keyScan, std::int16_t otherCaseKeyScan)
{
    if (keyScan == 0 || keyScan == -1)
        return keyScan;
    const auto turned = static_cast<std::int16_t>(keyScan ^ kShiftBit);
    return otherCaseKeyScan == turned ? turned : keyScan;
}

} // namespace playback
