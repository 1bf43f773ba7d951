#pragma once
// A recording played to the recogniser as a microphone would hear it: a second
// of room silence, the recording, then silence until the speech has surely
// been decided. Real time when paced, else as fast as the decoder takes it.

#include "recognition/audio/AudioInput.h"

#include <QTimer>

class FileInput : public AudioInput {
    Q_OBJECT
public:
    FileInput(const QString &path, bool paced);

    void start(Sink onSamples, FailureSink onFailure) override;
    void stop() override;

private:
    void deliver();

    QString m_path;
    bool m_paced;
    std::vector<int16_t> m_samples;
    size_t m_next = 0;
    Sink m_onSamples;
    QTimer m_timer;
};
