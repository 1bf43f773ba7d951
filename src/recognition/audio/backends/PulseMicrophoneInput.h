#pragma once
// A microphone through the sound server's own client library (libpulse's simple
// API; PipeWire serves it too), recorded at 16 kHz mono by the server. When the
// server goes away while it records, it says so once (waiting), tries again
// every quarter of a second and goes on by itself (resumed) once the server is
// back: Qt Multimedia's backend gives up after one try.
//
// The blocking reads run on a thread of this input; the samples are handed to
// the sink in the thread that created the input, as every AudioInput does.

#include "recognition/audio/AudioInput.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

struct pa_simple;

class PulseMicrophoneInput : public AudioInput {
    Q_OBJECT
public:
    // deviceId: the server's name of the source (Qt Multimedia lists sources by
    // it); empty, or a source that is not there: the server's default.
    explicit PulseMicrophoneInput(const QByteArray &deviceId = {});
    ~PulseMicrophoneInput() override;

    void start(Sink onSamples, FailureSink onFailure) override;
    void stop() override;

private:
    // Runs on the capture thread until stop().
    void capture(pa_simple *connection, quint64 stream);
    // A connection to the source; nullptr with the server's error code when there is none.
    pa_simple *connect(int &error) const;
    void fail(const QString &message);
    // A source that goes away while the server stays may leave the stream
    // running on another one: that is told as the microphone's loss.
    void checkDevice();
    // The sleep between tries, cut short by stop().
    bool pauseUnlessStopped(int milliseconds) const;

    QByteArray m_deviceId;
    std::string m_source; // empty: the default
    QString m_description;
    QByteArray m_listenedId; // the device listened to, as the Microphone menu lists it
    QTimer m_watchdog;
    bool m_serverLost = false; // the server went away since the start
    Sink m_onSamples;
    FailureSink m_onFailure;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    quint64 m_stream = 0; // counts the starts, so that a late report of an old stream is dropped
};
