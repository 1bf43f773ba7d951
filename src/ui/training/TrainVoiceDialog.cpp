/*
 * Leads the user through reading sentences aloud, keeps each reading as a WAV file in a folder of
 * the dialog's own and trains a voice from them on a worker thread. The microphone runs from the
 * constructor on; its samples feed the level meter, and are gathered as well while m_recording is
 * set. The session holds which sentences are recorded and which were unusable, and refresh()
 * derives the texts and buttons from it and from the dialog's flags, so changes of state end with
 * a call to it. While m_thread is set a training runs: the worker posts progress and result to the
 * dialog's thread, and closing only asks it to cancel.
 */
#include "ui/training/TrainVoiceDialog.h"

#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/audio/PcmConverter.h"
#include "recognition/audio/WavFile.h"
#include "recognition/audio/backends/MicrophoneInput.h"
#include "ui/training/TrainingSentences.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kLevelIntervalMs = 100;
// A recording shorter than this, or never louder than this peak (about 40 dB
// below full scale), holds no sentence.
constexpr double kMinSeconds = 0.8;
// 330 of 32768 is about 0.01, and 20 * log10(0.01) is -40 dB.
constexpr int kMinPeak = 330;

} // namespace

TrainVoiceDialog::TrainVoiceDialog(const QByteArray &deviceId, const QString &modelDir, const QString &voiceFolder,
                                   QWidget *parent)
    : QDialog(parent), m_session(trainingSentences()), m_deviceId(deviceId), m_modelDir(modelDir),
      m_voiceFolder(voiceFolder)
{
    // The controls come first: connectControls() needs them, and so does refresh(), which an error
    // of the microphone can call.
    buildControls();
    connectControls();
    m_levelTimer.start();
    if (!m_recordings.isValid())
        m_microphoneError =
            QStringLiteral("No folder for the recordings could be made (%1).").arg(m_recordings.errorString());
    else
        startMicrophone();
    refresh();
}

void TrainVoiceDialog::buildControls()
{
    setWindowTitle(QStringLiteral("Train My Voice"));
    setObjectName(QStringLiteral("TrainVoiceDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Read each sentence aloud in your normal voice, in the room where you use Tellwick. Press "
                       "Record, read the sentence, then press Stop. %1 sentences are enough to train; more are "
                       "better, up to %2.")
            .arg(TrainingSession::MinSentences)
            .arg(m_session.count()),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_counter = new QLabel(this);
    layout->addWidget(m_counter);
    m_sentence = new QLabel(this);
    m_sentence->setObjectName(QStringLiteral("TrainingSentence"));
    m_sentence->setWordWrap(true);
    m_sentence->setMinimumHeight(60);
    QFont big = m_sentence->font();
    // Half as large again as the normal text: 9 points become 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_sentence->setFont(big);
    layout->addWidget(m_sentence);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("TrainingState"));
    m_state->setWordWrap(true);
    layout->addWidget(m_state);
    m_level = new QProgressBar(this);
    m_level->setAccessibleName(QStringLiteral("Input level"));
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_level->setFixedHeight(10);
    layout->addWidget(m_level);
    buildButtons(layout);
    resize(520, 360);
}

void TrainVoiceDialog::buildButtons(QVBoxLayout *layout)
{
    auto *sentenceButtons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("&Previous"), this);
    m_record = new QPushButton(QStringLiteral("&Record"), this);
    m_next = new QPushButton(QStringLiteral("&Next"), this);
    sentenceButtons->addWidget(m_back);
    sentenceButtons->addWidget(m_record);
    sentenceButtons->addWidget(m_next);
    layout->addLayout(sentenceButtons);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setAccessibleName(QStringLiteral("Training progress"));
    m_progressBar->setRange(0, 100);
    // Hidden until refresh() finds a training running or some progress made.
    m_progressBar->hide();
    layout->addWidget(m_progressBar);
    auto *dialogButtons = new QHBoxLayout;
    dialogButtons->addStretch();
    m_train = new QPushButton(QStringLiteral("&Train"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    dialogButtons->addWidget(m_train);
    dialogButtons->addWidget(m_close);
    layout->addLayout(dialogButtons);
}

void TrainVoiceDialog::connectControls()
{
    connect(m_record, &QPushButton::clicked, this, &TrainVoiceDialog::toggleRecording);
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_session.back();
        // The note speaks of the sentence just left, and would hide the new sentence's own state
        // in refresh().
        m_note.clear();
        refresh();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_session.next();
        m_note.clear();
        refresh();
    });
    connect(m_train, &QPushButton::clicked, this, &TrainVoiceDialog::startTraining);
    connect(m_close, &QPushButton::clicked, this, &TrainVoiceDialog::reject);
    m_levelTimer.setInterval(kLevelIntervalMs);
    connect(&m_levelTimer, &QTimer::timeout, this, [this] {
        // The meter is read at the timer's pace, not at each block of samples, so the bar changes
        // at most about ten times a second.
        m_shownLevel = m_meter.take();
        m_level->setValue(levelPercent());
    });
}

TrainVoiceDialog::~TrainVoiceDialog()
{
    // The worker uses this dialog and its m_cancel, so it must have ended before the members go.
    cancelTraining();
    // Stopped here rather than left to the parent's clean-up, which comes after the members its
    // callbacks write to are gone. There is no microphone when the recordings folder could not be
    // made.
    if (m_microphone)
        m_microphone->stop();
}

void TrainVoiceDialog::startMicrophone()
{
    auto *input = new MicrophoneInput(m_deviceId);
    input->setParent(this);
    m_microphone = input;
    input->start([this](const std::vector<int16_t> &s) { onSamples(s); },
                 [this](const QString &message) {
                     // An error ends a recording in progress, and refresh() disables Record while
                     // the error text is set. Sentences recorded before can still be trained.
                     m_microphoneError = message;
                     m_recording = false;
                     refresh();
                 });
}

void TrainVoiceDialog::onSamples(const std::vector<int16_t> &samples)
{
    m_delivers = m_delivers || !samples.empty();
    // Fed whether recording or not, so the user can see that the microphone works before pressing
    // Record.
    m_meter.feed(samples.data(), samples.size());
    if (!m_recording)
        return;
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    // Widened to int before abs(), as 32768, the magnitude of the lowest sample, does not fit in
    // int16_t.
    for (int16_t s : samples)
        m_peak = std::max(m_peak, std::abs(int(s)));
}

void TrainVoiceDialog::toggleRecording()
{
    if (m_recording) {
        stopRecording();
        return;
    }
    // Each recording starts empty, with its own peak: a loud earlier reading must not let a silent
    // one pass.
    m_samples.clear();
    m_peak = 0;
    m_recording = true;
    m_note.clear();
    refresh();
}

void TrainVoiceDialog::stopRecording()
{
    // Cleared first, so that samples coming later are not added and refresh() shows the stopped
    // state.
    m_recording = false;
    const double seconds = double(m_samples.size()) / kRecogniserRate;
    // Both limits must be met: 0.5 s of loud speech is refused, and so is 3 s with a peak of 200.
    // The session is not touched then, so an earlier reading of the sentence stands.
    if (seconds < kMinSeconds || m_peak < kMinPeak) {
        m_note = QStringLiteral("Nothing was heard: check the microphone and record the sentence again.");
    } else {
        // Named after the sentence, counted from 1: index 0 gives sentence1.wav. Reading a
        // sentence again uses the same name.
        const QString file =
            QDir(m_recordings.path()).filePath(QStringLiteral("sentence%1.wav").arg(m_session.current() + 1));
        if (const QString error = writeWavFile(file, m_samples); !error.isEmpty())
            m_note = QStringLiteral("The recording could not be kept (%1).").arg(error);
        else
            m_session.recorded(file, seconds);
    }
    m_samples.clear();
    refresh();
}

void TrainVoiceDialog::startTraining()
{
    // Done before canTrain() is asked, so a sentence still being read counts if it can be kept.
    if (m_recording)
        stopRecording();
    if (!m_session.canTrain() || m_thread)
        return;
    // Filled along with the set and carried to onTrained(), where setUnusable() needs it to relate
    // the result to the sentences of the session.
    QList<int> indexes;
    const QList<AdaptationSentence> set = m_session.trainingSet(&indexes);
    // Reset before the thread starts, or a cancel left from an earlier training would end this one
    // too.
    m_cancel = false;
    m_progress = 0;
    m_note = QStringLiteral("Training...");
    const QString modelDir = m_modelDir;
    const QString folder = m_voiceFolder;
    // The set, the folders and the indexes are copied into the worker, so it does not read the
    // dialog's members while the user goes on; m_cancel is the one it shares.
    m_thread = QThread::create([this, set, modelDir, folder, indexes] {
        const AdaptationResult result = trainedvoice::train(
            set, modelDir, folder,
            [this](int percent) {
                // Called from the worker, this is queued to the dialog's thread, where widgets may
                // be touched. The worker does not wait for it, so cancelTraining() can block on
                // the thread without a deadlock.
                QMetaObject::invokeMethod(this, [this, percent] {
                    m_progress = percent;
                    m_progressBar->setValue(percent);
                });
            },
            &m_cancel);
        QMetaObject::invokeMethod(this, [this, result, indexes] { onTrained(result, indexes); });
    });
    m_thread->start();
    refresh();
}

// Blocks until the worker has ended, unlike reject() and closeEvent(), which set the flag and
// return.
void TrainVoiceDialog::cancelTraining()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TrainVoiceDialog::onTrained(const AdaptationResult &result, const QList<int> &indexes)
{
    if (m_thread) {
        // The worker posts this call as its last act, so the wait is short; a QThread must have
        // finished before it is deleted.
        m_thread->wait();
        delete m_thread;
        // Must be null before refresh() below, which takes a set m_thread for a running training
        // and would keep the buttons disabled.
        m_thread = nullptr;
    }
    // Comes before unusableList(), so that the list reflects this training. Sentences can be
    // unusable after a success as well as after a failure, and both messages name them.
    m_session.setUnusable(result.unusable, indexes);
    const QStringList unusable = m_session.unusableList();
    QString message;
    if (result.ok) {
        message = QStringLiteral("Your trained voice is ready: Tellwick uses it from the next Hands Free on.");
        if (!unusable.isEmpty())
            message += QStringLiteral(" These sentences could not be used; read them again and train once more "
                                      "to use them too:\n") +
                       unusable.join(QLatin1Char('\n'));
    } else {
        message = (result.cancelled ? QStringLiteral("The training was cancelled.")
                                    : QStringLiteral("The training failed: %1").arg(result.error)) +
                  QStringLiteral(" The voice used before stays in use.");
        if (!unusable.isEmpty())
            message += QStringLiteral(" These sentences could not be used; read them again:\n") +
                       unusable.join(QLatin1Char('\n'));
    }
    m_note = message;
    refresh();
    // Sent last, when the dialog already shows the outcome and can train again.
    emit trainingFinished(result.ok, message);
}

QString TrainVoiceDialog::stateText() const
{
    return m_state->text();
}

int TrainVoiceDialog::levelPercent() const
{
    // A level of 0.5 gives 50.
    return int(std::lround(m_shownLevel * 100.0));
}

int TrainVoiceDialog::progressPercent() const
{
    return m_progress;
}

void TrainVoiceDialog::refresh()
{
    const int i = m_session.current();
    const bool busy = m_thread != nullptr;
    m_counter->setText(QStringLiteral("Sentence %1 of %2").arg(i + 1).arg(m_session.count()));
    m_sentence->setText(m_session.currentSentence());
    // The first case that applies wins. A microphone error hides everything else, and a note, such
    // as the result of a training, stands before the sentence's own state until it is cleared by
    // moving on or recording.
    QString state;
    if (!m_microphoneError.isEmpty())
        state = m_microphoneError;
    else if (m_recording)
        state = QStringLiteral("Recording: read the sentence, then press Stop.");
    else if (!m_note.isEmpty())
        state = m_note;
    else if (m_session.isUnusable(i))
        state = QStringLiteral("The last training could not use this recording: please read it again.");
    else if (m_session.isRecorded(i))
        state = QStringLiteral("Recorded (%1 s). Press Record to read it again, or Next for the next sentence.")
                    .arg(m_session.seconds(i), 0, 'f', 1);
    else
        state = QStringLiteral("Press Record and read the sentence aloud.");
    m_state->setText(state);
    const int recorded = m_session.recordedCount();
    m_summary->setText(recorded < TrainingSession::MinSentences
                           ? QStringLiteral("%1 sentences recorded; at least %2 are needed.")
                                 .arg(recorded)
                                 .arg(TrainingSession::MinSentences)
                           : QStringLiteral("%1 sentences recorded: ready to train (more are better).").arg(recorded));
    m_record->setText(m_recording               ? QStringLiteral("&Stop")
                      : m_session.isRecorded(i) ? QStringLiteral("&Record Again")
                                                : QStringLiteral("&Record"));
    // Stays enabled during a recording, as the same button stops it.
    m_record->setEnabled(!busy && m_microphoneError.isEmpty());
    // No moving while recording: stopRecording() files the samples under the sentence that is
    // current at that moment.
    m_back->setEnabled(!busy && !m_recording && m_session.canGoBack());
    m_next->setEnabled(!busy && !m_recording && m_session.canGoOn());
    m_train->setEnabled(!busy && !m_recording && m_session.canTrain());
    m_close->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    // Stays in view after a training that reported progress, with the last value reached.
    m_progressBar->setVisible(busy || m_progress > 0);
}

void TrainVoiceDialog::reject()
{
    // Esc comes here as well as the Close button. Once the worker has ended, onTrained() shows the
    // result, and a second press closes the dialog.
    if (m_thread) {
        // Cancel stops the training; the dialog stays open to say so.
        m_cancel = true;
        return;
    }
    QDialog::reject();
}

void TrainVoiceDialog::closeEvent(QCloseEvent *event)
{
    // Closing by the window's frame arrives here, and is held back in the same way while a
    // training runs.
    if (m_thread) {
        m_cancel = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
