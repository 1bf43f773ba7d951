#pragma once
// Train My Voice: shows one sentence at a time, records it from the microphone
// Hands Free listens to, with a live level, and once enough are recorded
// adapts the speech model to the voice in the background. The result replaces
// the trained voice in the user's folder only when the training succeeds.

#include "recognition/audio/InputLevel.h"
#include "ui/training/TrainingSession.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QVBoxLayout;
class MicrophoneInput;

class TrainVoiceDialog : public QDialog {
    Q_OBJECT
public:
    // modelDir: the shipped model; voiceFolder: where the trained voice is kept.
    TrainVoiceDialog(const QByteArray &deviceId, const QString &modelDir, const QString &voiceFolder,
                     QWidget *parent = nullptr);
    ~TrainVoiceDialog() override;

    const TrainingSession &session() const { return m_session; }
    bool recording() const { return m_recording; }
    bool training() const { return m_thread != nullptr; }
    // What the dialog says about the sentence, the microphone or the training.
    QString stateText() const;
    int levelPercent() const;
    // True once the microphone has delivered sound (it takes a moment after opening).
    bool microphoneDelivers() const { return m_delivers; }
    int progressPercent() const;

    QPushButton *recordButton() const { return m_record; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *trainButton() const { return m_train; }
    QPushButton *closeButton() const { return m_close; }

signals:
    // A training has ended: installed is true when a new trained voice is in place.
    void trainingFinished(bool installed, const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The labels, the level meter and the buttons, top to bottom; then their handlers.
    void buildControls();
    void buildButtons(QVBoxLayout *layout);
    void connectControls();
    void startMicrophone();
    void onSamples(const std::vector<int16_t> &samples);
    void toggleRecording();
    void stopRecording();
    void startTraining();
    void cancelTraining();
    void onTrained(const AdaptationResult &result, const QList<int> &indexes);
    void refresh();

    TrainingSession m_session;
    QByteArray m_deviceId;
    QString m_modelDir;
    QString m_voiceFolder;
    QTemporaryDir m_recordings;
    QPointer<MicrophoneInput> m_microphone;
    QString m_microphoneError;
    bool m_recording = false;
    bool m_delivers = false;
    std::vector<int16_t> m_samples;
    int m_peak = 0;
    InputLevel m_meter;
    double m_shownLevel = 0.0;
    QString m_note; // what the last recording or training came to
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancel{false};
    int m_progress = 0;

    QLabel *m_counter = nullptr;
    QLabel *m_sentence = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_level = nullptr;
    QLabel *m_summary = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_train = nullptr;
    QPushButton *m_close = nullptr;
    QTimer m_levelTimer;
};
