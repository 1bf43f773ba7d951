#include "recognition/engine/SpeakerLevel.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {
constexpr size_t kFrame = 160;           // 10 ms at 16 kHz
constexpr size_t kHistory = 400;         // 4 s of levels
constexpr double kBackgroundShare = 0.2; // the background: the level a fifth of the frames stay under
constexpr int kEstimateEvery = 10;       // frames
// A frame this far above the background is the speaker's: a crowd of voices
// stays within some 9 dB of its own lower fifth, and its bursts (one talker's
// word over the others) seldom go 2 dB beyond; speech near the microphone,
// even 15 dB above the crowd on average, is louder in most of its frames.
constexpr double kLoudDb = 11.0;
// Once started, speech goes on while frames stay this far above the
// background: weak consonants between a phrase's words.
constexpr double kOnDb = 7.0;
// Speech starts with kStartLoud loud frames among the last kStartOf.
constexpr int kStartLoud = 4;
constexpr int kStartOf = 6;
// Busy: the front end heard speech in this share of the history; it stops
// being busy below the lower share (a quieter crowd, one the front end's
// detector hears as speech most of the time, not all of it, stays busy).
constexpr double kBusyShare = 0.85;
constexpr double kCalmShare = 0.45;
constexpr size_t kBusyFrames = 250;
} // namespace

SpeakerLevel::SpeakerLevel(int endFrames) : m_endFrames(endFrames), m_levels(kHistory), m_heard(kHistory) {}

void SpeakerLevel::reset()
{
    *this = SpeakerLevel(m_endFrames);
}

void SpeakerLevel::feed(const int16_t *samples, size_t count, bool backgroundSpeech)
{
    for (size_t i = 0; i < count; ++i) {
        m_energy += double(samples[i]) * samples[i];
        if (++m_filled < kFrame)
            continue;
        frame(10.0 * std::log10(m_energy / double(kFrame) + 1.0), backgroundSpeech);
        m_energy = 0.0;
        m_filled = 0;
    }
}

void SpeakerLevel::frame(double level, bool backgroundSpeech)
{
    m_level = level;
    if (m_count == kHistory)
        m_heardCount -= m_heard[m_next];
    else
        ++m_count;
    m_levels[m_next] = float(level);
    m_heard[m_next] = backgroundSpeech ? 1 : 0;
    m_heardCount += m_heard[m_next];
    m_next = (m_next + 1) % kHistory;

    if (++m_sinceBackground >= kEstimateEvery || m_count < size_t(kEstimateEvery)) {
        m_sinceBackground = 0;
        m_ranked.assign(m_levels.begin(), m_levels.begin() + ptrdiff_t(m_count));
        const auto at = m_ranked.begin() + ptrdiff_t(kBackgroundShare * double(m_count - 1));
        std::nth_element(m_ranked.begin(), at, m_ranked.end());
        m_background = *at;
    }
    // Over the frames heard so far, at least kBusyFrames of them: a stream
    // that starts in babble is busy 2.5 s in, not only once the history is full.
    const double share = double(m_heardCount) / double(std::max(m_count, kBusyFrames));
    if (!m_busy && share >= kBusyShare)
        m_busy = true;
    else if (m_busy && share < kCalmShare)
        m_busy = false;

    const bool loud = level >= m_background + kLoudDb;
    m_recentLoud = (m_recentLoud << 1) | (loud ? 1u : 0u);
    m_quiet = level >= m_background + (m_speaking ? kOnDb : kLoudDb) ? 0 : m_quiet + 1;
    ++m_speakingFrames;
    if (!m_speaking && std::popcount(m_recentLoud & ((1u << kStartOf) - 1)) >= kStartLoud) {
        m_speaking = true;
        m_speakingFrames = kStartOf; // it began with the first of those frames
    } else if (m_speaking && m_quiet >= m_endFrames)
        m_speaking = false;
}
