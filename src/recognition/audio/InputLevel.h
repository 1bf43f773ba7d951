#pragma once
// How loud the input is, for a level meter: the peak of the samples fed since
// the last reading, on a decibel scale from 60 dB below full scale (0) to
// full scale (1).

#include <cstddef>
#include <cstdint>

class InputLevel {
public:
    void feed(const int16_t *samples, size_t count);
    // The level of what was fed since the last take (0 when nothing was), and a fresh start.
    double take();

private:
    int m_peak = 0;
};
