#include "recognition/engine/ComfortNoise.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kFrame = 160;         // 10 ms at 16 kHz
constexpr double kStartPeak = 6000.0;  // a voice near the microphone, until one is heard
constexpr double kMinPeak = 300.0;     // the peak decays no lower than a quiet voice
constexpr double kPeakDecay = 0.99977; // per frame: the peak halves in 30 s without speech
} // namespace

ComfortNoise::ComfortNoise(double belowPeakDb)
    : m_ratio(belowPeakDb > 0.0 ? std::pow(10.0, -belowPeakDb / 20.0) : 0.0), m_peak(kStartPeak)
{
}

void ComfortNoise::apply(const int16_t *samples, size_t count, int16_t *out)
{
    for (size_t start = 0; start < count; start += kFrame) {
        const size_t n = std::min(kFrame, count - start);
        double energy = 0.0;
        for (size_t i = start; i < start + n; ++i)
            energy += double(samples[i]) * samples[i];
        m_peak = std::max({std::sqrt(energy / double(n)), m_peak * kPeakDecay, kMinPeak});
        if (m_ratio <= 0.0) {
            std::copy(samples + start, samples + start + n, out + start);
            continue;
        }
        std::normal_distribution<double> noise(0.0, level());
        for (size_t i = start; i < start + n; ++i)
            out[i] = int16_t(std::clamp(std::lround(samples[i] + noise(m_rng)), -32768L, 32767L));
    }
}
