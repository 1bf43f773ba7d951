#pragma once
// The recogniser's thread side: owns the decoder and the audio input, and
// reports what it decided through signals (queued to the widget's thread).
// Each start carries a session number that every report repeats, so that the
// widget can drop reports of a session it has already ended.

#include "recognition/audio/InputLevel.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AudioInput;

struct ListenRequest {
    quint64 session = 0;
    QStringList phrases;
    QString modelDir;
    QString audioFile; // empty: a microphone
    bool paced = false;
    QByteArray deviceId;   // the microphone's; empty: the system's default
    QString acousticModel; // a trained voice's model folder; empty: the shipped model
    int sensitivity = 0;   // how readily a phrase is taken (DecoderSettings::sensitivity); 0: the calibrated step
};

class RecognitionWorker : public QObject {
    Q_OBJECT
public:
    RecognitionWorker();
    ~RecognitionWorker() override;

    // Both run in the worker's thread.
    void start(const ListenRequest &request);
    void stop();
    // Closed: silence is decoded in place of the input's samples.
    void setAudioGate(bool open) { m_gateOpen = open; }

signals:
    void recognised(quint64 session, int index);
    // An utterance was decided: the words of the phrase it sounded closest to
    // (empty: a sound without words), whether that phrase was taken, and the
    // PCS when only the phrase's words after it were heard (words then holds
    // those).
    void heard(quint64 session, const QString &words, bool accepted, const QString &missingPcs);
    void failed(quint64 session, const QString &message);
    void inputFinished(quint64 session);
    // The microphone lost the sound server and waits for it; it hears again.
    void inputWaiting(quint64 session, const QString &message);
    void inputResumed(quint64 session);
    // How loud the input is (0 to 1), about ten times a second while listening.
    void level(quint64 session, double level);

private:
    void onSamples(const std::vector<int16_t> &samples);
    void report(const std::vector<UtteranceResult> &results);
    void fail(const QString &message);

    SpeechDecoder m_decoder;
    QStringList m_phrases;
    QString m_loadedModel;
    QString m_loadedAcousticModel;
    quint64 m_session = 0;
    bool m_active = false;
    InputLevel m_level;
    QElapsedTimer m_sinceLevel;
    bool m_gateOpen = true;
    QPointer<AudioInput> m_input;
};
