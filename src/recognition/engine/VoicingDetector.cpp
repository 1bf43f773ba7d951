#include "recognition/engine/VoicingDetector.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kWindow = 256; // 32 ms at 8 kHz
constexpr size_t kFrame = 80;   // 10 ms at 8 kHz
constexpr size_t kMinLag = 20;  // 400 Hz
constexpr size_t kMaxLag = 134; // 60 Hz
constexpr float kMinCorrelation = 0.5f;
constexpr double kMinRms = 40.0;   // a 10 ms frame quieter than this is the room, not a voice
constexpr float kEmphasis = 0.95f; // flattens the spectrum: rumble correlates at every lag

// Whether a 32 ms window at 8 kHz, its spectrum flattened, is periodic at a voice's pitch.
bool isVoiced(const float *x, size_t count)
{
    if (count <= kMaxLag)
        return false;
    const size_t span = count - kMaxLag; // the same number of products at every lag
    double head = 0.0;
    for (size_t i = 0; i < span; ++i)
        head += double(x[i]) * x[i];
    for (size_t lag = kMinLag; lag <= kMaxLag; ++lag) {
        double cross = 0.0, tail = 0.0;
        for (size_t i = 0; i < span; ++i) {
            cross += double(x[i]) * x[i + lag];
            tail += double(x[i + lag]) * x[i + lag];
        }
        if (head > 0.0 && tail > 0.0 && cross / std::sqrt(head * tail) >= kMinCorrelation)
            return true;
    }
    return false;
}

} // namespace

VoicingDetector::VoicingDetector() : m_window(kWindow, 0.0f) {}

int VoicingDetector::feed(const int16_t *samples, size_t count)
{
    int voiced = 0;
    for (size_t i = 0; i < count; ++i) {
        // 2:1 by averaging pairs: enough for a voice's pitch, a quarter of the work.
        if (!m_haveHalf) {
            m_half = samples[i];
            m_haveHalf = true;
            continue;
        }
        m_haveHalf = false;
        const float s = 0.5f * (float(m_half) + float(samples[i]));
        m_window[kWindow - kFrame + m_filled] = s - kEmphasis * m_previous;
        m_previous = s;
        m_energy += double(s) * s;
        if (++m_filled < kFrame)
            continue;
        // Quiet frames are left out before the costly part.
        if (std::sqrt(m_energy / double(kFrame)) >= kMinRms && isVoiced(m_window.data(), m_window.size()))
            ++voiced;
        m_filled = 0;
        m_energy = 0.0;
        std::copy(m_window.begin() + kFrame, m_window.end(), m_window.begin());
    }
    return voiced;
}
