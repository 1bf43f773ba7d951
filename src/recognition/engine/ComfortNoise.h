#pragma once
// Keeps the quiet around and between words from being quieter than the
// recordings the acoustic model learnt from. Digital silence, or a very clean
// microphone, leaves the front end's noise estimate and cepstral mean far
// from anything it was trained on; white noise a set level below the loudest
// recent speech gives every input a floor relative to its own voice.

#include <cstddef>
#include <cstdint>
#include <random>

class ComfortNoise {
public:
    // belowPeakDb: how far below the recent speech peak the noise lies
    // (0 or less: nothing is added).
    explicit ComfortNoise(double belowPeakDb = 0.0);

    // Writes samples plus the noise into out, which may be samples itself.
    void apply(const int16_t *samples, size_t count, int16_t *out);

    // RMS of the noise being added now.
    double level() const { return m_peak * m_ratio; }

private:
    double m_ratio = 0.0;
    double m_peak; // RMS of the loudest recent 10 ms frame, decaying slowly
    std::mt19937 m_rng{7};
};
