#pragma once
// An audio input device through Qt Multimedia, converted to 16 kHz mono.

#include "recognition/audio/AudioInput.h"
#include "recognition/audio/PcmConverter.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QIODevice>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAudioSource;

class MicrophoneInput : public AudioInput {
    Q_OBJECT
public:
    // deviceId: the device to listen to; empty, or a device that is not there: the system's default.
    explicit MicrophoneInput(const QByteArray &deviceId = {});
    ~MicrophoneInput() override;

    void start(Sink onSamples, FailureSink onFailure) override;
    void stop() override;
    // The device listened to; null before start.
    QAudioDevice device() const { return m_device; }

private:
    void readAvailable();
    void fail(const QString &message);
    void checkFlow();
    void onStateChanged();

    QByteArray m_deviceId;
    QAudioDevice m_device;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<PcmConverter> m_converter;
    // Qt Multimedia deletes the device it handed out when the sound server
    // goes away, before it reports the error.
    QPointer<QIODevice> m_io;
    Sink m_onSamples;
    FailureSink m_onFailure;
    QTimer m_watchdog;
    quint64 m_stream = 0; // counts the starts, so that a late report of an old stream is dropped
    QElapsedTimer m_sinceData;
};
