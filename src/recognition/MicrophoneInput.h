#pragma once
// The default audio input device through Qt Multimedia, converted to 16 kHz mono.

#include "recognition/AudioInput.h"
#include "recognition/PcmConverter.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class QAudioSource;
class QIODevice;

class MicrophoneInput : public AudioInput {
    Q_OBJECT
public:
    MicrophoneInput();
    ~MicrophoneInput() override;

    void start(Sink onSamples, FailureSink onFailure) override;
    void stop() override;
    // The device listened to; null before start.
    QAudioDevice device() const { return m_device; }

private:
    void readAvailable();
    void fail(const QString &message);
    void checkFlow();

    QAudioDevice m_device;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<PcmConverter> m_converter;
    QIODevice *m_io = nullptr;
    Sink m_onSamples;
    FailureSink m_onFailure;
    QTimer m_watchdog;
    QElapsedTimer m_sinceData;
};
