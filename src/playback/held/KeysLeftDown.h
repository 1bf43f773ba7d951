#pragma once
// The keys playback holds down, kept in a file of the data folder while there
// are any, so that a run killed in the middle of a command (SIGKILL, a crash)
// leaves no key down past the next start.

#include <QString>

namespace playback {

// From now on the keys down are written to path whenever they change, one
// "virtual key, scan code, flags" line each; the file is removed when none are.
void keepKeysDownIn(const QString &path);

// At start: lets go of the keys that a run before this one left down, those its
// file names and those the system still holds for key synthesis (on X11, the
// XTEST device's), then removes the file.
void releaseKeysLeftDown(const QString &path);

// The same for the lock keys that key synthesis turns off while keys are down
// (Caps Lock around a chord's key): kept in path while they are off, and at the
// next start after a kill turned on again, as the user had them.
void keepLocksOffIn(const QString &path);
void restoreLocksLeftOff(const QString &path);

} // namespace playback
