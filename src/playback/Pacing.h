#pragma once
// How a playback is paced: what runs between its items.

namespace playback {

class Pacing {
public:
    virtual ~Pacing() = default;

    // Lets every pending window event run, then returns. May run a nested
    // PlayCommand to its end.
    virtual void yield() = 0;

    // Blocks the calling thread for the given number of milliseconds.
    virtual void wait(int milliseconds) = 0;
};

} // namespace playback
