#pragma once
// Tells voiced sound (a voice's vowels: periodic at a pitch between 60 and
// 400 Hz) from noise, 10 ms at a time, by the normalised autocorrelation of
// the last 32 ms. Bursts, hiss, coughs and clicks are not voiced; every
// spoken phrase has a vowel.

#include <cstddef>
#include <cstdint>
#include <vector>

class VoicingDetector {
public:
    VoicingDetector();

    // Takes 16 kHz samples; returns how many of the 10 ms frames completed in
    // them were voiced.
    int feed(const int16_t *samples, size_t count);

private:
    std::vector<float> m_window; // the last 32 ms at 8 kHz; the newest 10 ms fill in at its end
    size_t m_filled = 0;         // samples of the newest 10 ms frame so far
    int16_t m_half = 0;          // first sample of a 2:1 pair
    bool m_haveHalf = false;
    float m_previous = 0.0f; // the last 8 kHz sample, for the emphasis
    double m_energy = 0.0;   // of the newest frame so far, before the emphasis
};
