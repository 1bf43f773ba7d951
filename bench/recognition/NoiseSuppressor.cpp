/*
 * Owns one speexdsp preprocessor state from construction to destruction and runs one frame through
 * it per call; the state adapts from call to call, so a stream's frames must go through one object
 * in order.
 */
#include "NoiseSuppressor.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <vector>

NoiseSuppressor::NoiseSuppressor(int frameSamples, int rate, int suppressionDb)
    : m_state(speex_preprocess_state_init(frameSamples, rate)), m_frame(frameSamples)
{
    // speexdsp takes the limit as a negative gain: 15 becomes -15.
    int on = 1, off = 0, level = -suppressionDb;
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &level);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_AGC, &off);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_VAD, &off);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_DEREVERB, &off);
}

NoiseSuppressor::~NoiseSuppressor()
{
    speex_preprocess_state_destroy(m_state);
}

void NoiseSuppressor::process(int16_t *samples, size_t count)
{
    std::vector<spx_int16_t> frame(size_t(m_frame), 0);
    const size_t n = std::min(count, size_t(m_frame));
    std::copy(samples, samples + n, frame.begin());
    speex_preprocess_run(m_state, frame.data());
    // Only the caller's n samples go back, not the padding.
    std::copy(frame.begin(), frame.begin() + std::ptrdiff_t(n), samples);
}
