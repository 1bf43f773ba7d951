/*
 * Holds the largest magnitude fed until take turns it into a meter level and resets it.
 */
#include "recognition/audio/InputLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {
constexpr double kFloorDb = -60.0;
} // namespace

void InputLevel::feed(const int16_t *samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        m_peak = std::max(m_peak, std::abs(int(samples[i])));
}

double InputLevel::take()
{
    const int peak = std::exchange(m_peak, 0);
    if (peak == 0)
        return 0.0;
    // The magnitude of -32768 is 32768, hence the cap. A peak of 16384 is about -6 dB, which gives
    // (-6 + 60) / 60 = 0.9.
    const double db = 20.0 * std::log10(std::min(peak, 32767) / 32767.0);
    return std::clamp((db - kFloorDb) / -kFloorDb, 0.0, 1.0);
}
