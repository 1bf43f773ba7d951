#pragma once
// speexdsp's preprocessor as a noise-suppression front end before the
// decoder, for measuring it: 20 ms frames of 16 kHz mono samples, each
// cleaned in place; the noise estimate follows the stream.

#include <cstddef>
#include <cstdint>

struct SpeexPreprocessState_;

class NoiseSuppressor {
public:
    // suppressionDb: how far the noise is pushed down at most (e.g. 15).
    NoiseSuppressor(int frameSamples, int rate, int suppressionDb);
    ~NoiseSuppressor();
    NoiseSuppressor(const NoiseSuppressor &) = delete;
    NoiseSuppressor &operator=(const NoiseSuppressor &) = delete;

    // Cleans count samples (at most one frame; a short frame is padded with silence).
    void process(int16_t *samples, size_t count);

private:
    SpeexPreprocessState_ *m_state = nullptr;
    int m_frame = 0;
};
