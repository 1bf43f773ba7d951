#pragma once
// The speech-enabled list box that stands where the word list is in Hands Free
// mode. It shows its phrases, listens for them while listening is on, and selects
// the phrase it hears. The program only calls the operations below and polls.
//
// Decoding runs on a thread of the component; what it recognises arrives here
// as a queued signal, so everything the program sees happens on its own thread.

#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QThread;
class RecognitionWorker;

class SpeechListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SpeechListBox(QWidget *parent = nullptr);
    ~SpeechListBox() override;

    // Shown in Hands Free, hidden in editor mode.
    void setShown(bool shown);
    // True when the program enters editor mode, false when it enters Hands Free.
    void setEditorMode(bool editor);
    bool editorMode() const { return m_editorMode; }
    // True: build a grammar from the phrases held and listen for them; false:
    // stop at once (nothing heard before is selected afterwards).
    void setListening(bool listening);
    bool listening() const { return m_listening; }
    // Removes every phrase, and with them the selection.
    void clearPhrases();
    void addPhrase(const QString &phrase);
    QStringList phrases() const { return m_phrases; }
    // The selected phrase exactly as it was added; empty when none is selected.
    QString selectedPhrase() const;
    // The selection stays empty until another phrase is recognised.
    void clearSelection();

    // Closed: the recogniser hears silence instead of the input, so an utterance
    // under way is decided and nothing new begins (push to talk). Open at start;
    // kept across listening sessions.
    void setAudioGate(bool open);
    bool audioGateOpen() const { return m_gateOpen; }
    // True while Tellwick's own sound plays (a feedback sound, the spoken
    // reply, and a tail after): the recogniser hears silence meanwhile, as
    // with the gate closed, so that Tellwick never hears itself.
    void setOwnSoundPlaying(bool playing);
    bool ownSoundPlaying() const { return m_ownSound; }

    // Where the sound comes from: empty for the default microphone, else a
    // WAV or raw recording heard through the same decoding path (paced: in
    // real time). Takes effect at the next setListening(true).
    void setAudioFile(const QString &path, bool paced = false);
    // The microphone listened to (a device id of Qt Multimedia); empty for the
    // system's default. Takes effect at the next setListening(true).
    void setInputDevice(const QByteArray &deviceId) { m_deviceId = deviceId; }
    QByteArray inputDevice() const { return m_deviceId; }
    // The folder of the PocketSphinx English model.
    void setModelDirectory(const QString &path);
    QString modelDirectory() const { return m_modelDir; }
    // The acoustic model adapted to the user's voice (a folder), or empty for
    // the shipped one. Takes effect at the next setListening(true).
    void setAcousticModel(const QString &folder) { m_acousticModel = folder; }
    QString acousticModel() const { return m_acousticModel; }
    // How readily a phrase is taken, from the next listening on: a step from 1
    // (fewest misses) to 5 (fewest false commands); 0: the calibrated step.
    void setSensitivity(int step) { m_sensitivity = step; }
    int sensitivity() const { return m_sensitivity; }

public slots:
    // Where a recogniser delivers what it heard: selects phrase number index.
    void selectRecognised(int index);

signals:
    // Listening could not start or stopped by itself: no microphone, the
    // device failed or went away, or the model could not be loaded. Emitted
    // once; listening is off afterwards until the next setListening(true).
    void listeningFailed(const QString &message);
    // An utterance was decided: the phrase it sounded closest to (empty: a
    // sound without words), whether it was selected, and the PCS when only
    // the phrase's words after it were heard (words then holds those).
    void utteranceHeard(const QString &words, bool accepted, const QString &missingPcs = QString());
    // A phrase was recognised and is now the selected one.
    void phraseRecognised(const QString &phrase);
    // How loud the input is, from 0 (silence) to 1 (full scale), about ten
    // times a second while listening.
    void inputLevel(double level);
    // The recording given to setAudioFile has been heard to its end.
    void audioFinished();
    // Listening waits for the sound server, which went away, and goes on by
    // itself once it is back (listeningResumed); listening stays on meanwhile.
    void listeningInterrupted(const QString &message);
    void listeningResumed();

private:
    void onFailed(quint64 session, const QString &message);

    QStringList m_phrases;
    bool m_editorMode = true;
    bool m_listening = false;
    quint64 m_session = 0;          // the listening session whose results count
    quint64 m_listeningSession = 0; // the session the input runs in, until listening stops
    QString m_audioFile;
    bool m_paced = false;
    QByteArray m_deviceId;
    bool m_gateOpen = true;
    bool m_ownSound = false;
    void sendGate();
    QString m_modelDir;
    QString m_acousticModel;
    int m_sensitivity = 0;
    QThread *m_thread = nullptr;
    RecognitionWorker *m_worker = nullptr;
};
