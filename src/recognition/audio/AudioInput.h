#pragma once
// A source of 16 kHz mono samples for the recogniser: the default microphone
// or a recording. Both hand their samples to the same sink, in the thread that
// created them (which needs an event loop).

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class AudioInput : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const std::vector<int16_t> &)>;
    using FailureSink = std::function<void(const QString &)>;

    ~AudioInput() override = default;
    // Starts delivering; failure is reported through onFailure, once.
    virtual void start(Sink onSamples, FailureSink onFailure) = 0;
    virtual void stop() = 0;

signals:
    // A recording has been delivered to its end.
    void finished();
    // The input lost its source (the sound server went away) and waits for it
    // to come back, when it goes on by itself: told once a loss, then resumed().
    void waiting(const QString &message);
    void resumed();
};
