#pragma once
// Converts audio in any of Qt Multimedia's sample formats, rates and channel
// counts to what the recogniser needs: 16 kHz, mono, signed 16-bit.

#include <QAudioFormat>
#include <QByteArray>

#include <cstdint>
#include <vector>

inline constexpr int kRecogniserRate = 16000;

class PcmConverter {
public:
    explicit PcmConverter(const QAudioFormat &input);

    bool isValid() const { return m_valid; }
    // Converts the next bytes of the stream; keeps partial frames and the
    // resampling position for the next call.
    std::vector<int16_t> convert(const QByteArray &bytes);

private:
    float sampleAt(const char *frame, int channel) const;

    QAudioFormat m_format;
    bool m_valid = false;
    int m_bytesPerFrame = 0;
    QByteArray m_pending;
    double m_step = 1.0;     // input frames per output sample
    double m_position = 0.0; // of the next output sample, relative to m_previous
    float m_previous = 0.0f;
    bool m_havePrevious = false;
};

// The 16 kHz mono format the microphone is asked for first.
QAudioFormat recogniserFormat();
