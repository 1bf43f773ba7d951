/*
 * Converts a stream of PCM blocks to 16-bit mono at the recogniser's rate by averaging the
 * channels and interpolating linearly between neighbouring frames. Unfinished bytes, the last
 * frame and the output position carry over between calls, so blocks may be cut anywhere but must
 * come in order, from one stream per converter.
 */
#include "recognition/audio/PcmConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

QAudioFormat recogniserFormat()
{
    QAudioFormat format;
    format.setSampleRate(kRecogniserRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

PcmConverter::PcmConverter(const QAudioFormat &input) : m_format(input)
{
    m_bytesPerFrame = input.bytesPerFrame();
    m_valid = input.isValid() && m_bytesPerFrame > 0 && input.sampleRate() > 0;
    if (m_valid)
        m_step = double(input.sampleRate()) / kRecogniserRate;
}

float PcmConverter::sampleAt(const char *frame, int channel) const
{
    const char *p = frame + channel * m_format.bytesPerSample();
    switch (m_format.sampleFormat()) {
    case QAudioFormat::UInt8:
        // Unsigned 8-bit samples have their silence at 128, so 0 becomes -1 and 128 becomes 0.
        return (float(uint8_t(*p)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: {
        int16_t v;
        // Copied rather than cast, because the sample may lie at an unaligned address.
        std::memcpy(&v, p, sizeof v);
        return float(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return float(double(v) / 2147483648.0);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return 0.0f;
    }
}

std::vector<int16_t> PcmConverter::convert(const QByteArray &bytes)
{
    std::vector<int16_t> out;
    if (!m_valid)
        return out;
    m_pending.append(bytes);
    const int frames = int(m_pending.size() / m_bytesPerFrame);
    const int channels = m_format.channelCount();
    out.reserve(size_t(frames / m_step) + 2);
    for (int f = 0; f < frames; ++f) {
        const char *frame = m_pending.constData() + qsizetype(f) * m_bytesPerFrame;
        float mono = 0.0f;
        for (int c = 0; c < channels; ++c)
            mono += sampleAt(frame, c);
        mono /= float(channels);
        // The first frame has no predecessor to interpolate from, so it is output as it is and
        // sets the starting point.
        if (!m_havePrevious) {
            out.push_back(int16_t(std::clamp(std::lround(mono * 32767.0f), -32768L, 32767L)));
            m_previous = mono;
            m_havePrevious = true;
            m_position = m_step;
            continue;
        }
        // Output samples fall after the previous input frame (0), up to this one (1).
        while (m_position <= 1.0) {
            const float v = m_previous + float(m_position) * (mono - m_previous);
            out.push_back(int16_t(std::clamp(std::lround(v * 32767.0f), -32768L, 32767L)));
            m_position += m_step;
        }
        // Measures the position from the current frame, which is the previous one in the next
        // round.
        m_position -= 1.0;
        m_previous = mono;
    }
    // Keeps the bytes of an incomplete last frame for the next call.
    m_pending.remove(0, qsizetype(frames) * m_bytesPerFrame);
    return out;
}
