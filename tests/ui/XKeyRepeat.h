#pragma once
// The X server's key repeat, for tests that hold keys down with xdotool.

// Sets how long the server waits before it repeats a key held down, keeping its
// rate; false when there is no display or the server refuses.
bool setKeyRepeatDelay(unsigned milliseconds);
