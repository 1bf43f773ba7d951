#pragma once
// The speaker's own level against a background that talks too. When other
// voices go on all the time (voice chat, game dialogue), the front end's
// detector of speech hears speech without an end; the speaker near the
// microphone is still louder than that background. This follows the level of
// each 10 ms frame against a running estimate of the background (a low
// percentile of the last few seconds' levels) and tells where the speaker's
// own speech starts and ends, 160 ms after the last loud frame (a little
// sooner than the front end's detector: the decoder's hold for more speech
// after a part of a phrase covers longer pauses between its words).
//
// It only takes over from the front end's detector while that detector has
// heard speech nearly all the time for several seconds (a busy background);
// in a quiet or steadily noisy room the front end's detector stays in charge.

#include <cstddef>
#include <cstdint>
#include <vector>

class SpeakerLevel {
public:
    explicit SpeakerLevel(int endFrames = 16);

    // Takes 16 kHz samples; backgroundSpeech: whether the front end's detector
    // was in speech over them.
    void feed(const int16_t *samples, size_t count, bool backgroundSpeech);
    // The front end's detector has been in speech nearly all of the last seconds.
    bool busy() const { return m_busy; }
    // The speaker's own speech is going on (it started, and has not been
    // quieter than the background's threshold for the end's wait).
    bool speaking() const { return m_speaking; }
    // Frames since the speaker's own speech started; 0 while they are not speaking.
    int speakingFrames() const { return m_speaking ? m_speakingFrames : 0; }
    // Level of the background and of the newest frame, dB (of a 16-bit sample's square).
    double background() const { return m_background; }
    double level() const { return m_level; }
    void reset();

private:
    void frame(double level, bool backgroundSpeech);

    int m_endFrames;
    std::vector<float> m_levels;  // the last seconds' frame levels, a ring
    std::vector<uint8_t> m_heard; // whether the front end's detector was in speech then, a ring
    std::vector<float> m_ranked;  // scratch
    size_t m_next = 0;            // ring position
    size_t m_count = 0;           // frames in the rings
    int m_heardCount = 0;         // frames of the rings in speech
    int m_sinceBackground = 0;    // frames since the background was last estimated
    double m_background = 0.0;
    double m_level = 0.0;
    double m_energy = 0.0;     // of the newest frame so far
    size_t m_filled = 0;       // samples of the newest frame so far
    uint32_t m_recentLoud = 0; // bit i: whether the frame i frames ago was loud
    int m_quiet = 0;           // frames since the last loud one
    int m_speakingFrames = 0;  // frames since speech started
    bool m_speaking = false;
    bool m_busy = false;
};
