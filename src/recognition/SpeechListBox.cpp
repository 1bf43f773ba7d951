/*
 * Keeps a single-selection list of phrases in step with a recogniser that runs on its own thread.
 * Requests reach the worker as queued calls, and its reports come back as queued signals carrying
 * a session number, so a report that was already under way when the state changed can be
 * recognised as stale and dropped. Phrases, model folder and audio source are copied into the
 * request when listening starts, so they have to be set before that.
 */
#include "recognition/SpeechListBox.h"

#include "recognition/RecognitionWorker.h"
#include "recognition/model/ModelFolder.h"

#include <QThread>

SpeechListBox::SpeechListBox(QWidget *parent) : QListWidget(parent), m_modelDir(defaultModelDirectory())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    hide();

    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("speech recogniser"));
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread; the destructor therefore has to delete it.
    m_worker = new RecognitionWorker;
    m_worker->moveToThread(m_thread);
    connect(
        m_worker, &RecognitionWorker::recognised, this,
        [this](quint64 session, int index) {
            if (session == m_session && m_listening)
                selectRecognised(index);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &RecognitionWorker::heard, this,
        [this](quint64 session, const QString &words, bool ok, const QString &missingPcs) {
            if (session == m_session && m_listening)
                emit utteranceHeard(words, ok, missingPcs);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &RecognitionWorker::level, this,
        [this](quint64 session, double level) {
            // The microphone stays open when the phrases are cleared: its level still counts.
            if (session == m_listeningSession && m_listening)
                emit inputLevel(level);
        },
        Qt::QueuedConnection);
    connect(m_worker, &RecognitionWorker::failed, this, &SpeechListBox::onFailed, Qt::QueuedConnection);
    connect(
        m_worker, &RecognitionWorker::inputFinished, this,
        [this](quint64 session) {
            // Stopping also raises m_session, so this comparison alone drops the report of a
            // stopped session: one started as 5 no longer matches once stopping has made it 6.
            if (session == m_session)
                emit audioFinished();
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &RecognitionWorker::inputWaiting, this,
        [this](quint64 session, const QString &message) {
            if (session == m_listeningSession && m_listening)
                emit listeningInterrupted(message);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &RecognitionWorker::inputResumed, this,
        [this](quint64 session) {
            if (session == m_listeningSession && m_listening)
                emit listeningResumed();
        },
        Qt::QueuedConnection);
    m_thread->start();
}

SpeechListBox::~SpeechListBox()
{
    RecognitionWorker *worker = m_worker;
    // The worker is deleted in its own thread, after the calls queued before this one. The
    // blocking call needs that thread's event loop, so it must come before quit().
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void SpeechListBox::setShown(bool shown)
{
    setVisible(shown);
}

void SpeechListBox::setEditorMode(bool editor)
{
    m_editorMode = editor;
}

void SpeechListBox::setListening(bool listening)
{
    ++m_session; // whatever the old session still reports is dropped
    RecognitionWorker *worker = m_worker;
    if (!listening) {
        m_listening = false;
        QMetaObject::invokeMethod(
            worker, [worker] { worker->stop(); }, Qt::QueuedConnection);
        return;
    }
    m_listening = true;
    // Stays behind when clearPhrases() raises m_session, which lets level and waiting reports
    // through while results for the old phrases are dropped.
    m_listeningSession = m_session;
    ListenRequest request{m_session, m_phrases,  m_modelDir,      m_audioFile,
                          m_paced,   m_deviceId, m_acousticModel, m_sensitivity};
    QMetaObject::invokeMethod(
        worker, [worker, request] { worker->start(request); }, Qt::QueuedConnection);
}

void SpeechListBox::setAudioGate(bool open)
{
    m_gateOpen = open;
    sendGate();
}

void SpeechListBox::setOwnSoundPlaying(bool playing)
{
    m_ownSound = playing;
    sendGate();
}

void SpeechListBox::sendGate()
{
    // Either flag can close the gate: when the own sound ends, it reopens only if m_gateOpen is
    // still true.
    const bool open = m_gateOpen && !m_ownSound;
    RecognitionWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, open] { worker->setAudioGate(open); }, Qt::QueuedConnection);
}

void SpeechListBox::clearPhrases()
{
    ++m_session; // a result of the old phrases must not select a new one
    m_phrases.clear();
    clear();
}

void SpeechListBox::addPhrase(const QString &phrase)
{
    // The list row and the m_phrases index must stay equal, since recognised indexes and
    // selectedPhrase() use one number for both.
    m_phrases.append(phrase);
    addItem(phrase);
}

QString SpeechListBox::selectedPhrase() const
{
    const int row = currentRow();
    if (row < 0 || row >= m_phrases.size() || !item(row)->isSelected())
        return {};
    return m_phrases.at(row);
}

void SpeechListBox::clearSelection()
{
    setCurrentRow(-1);
    QListWidget::clearSelection();
}

void SpeechListBox::selectRecognised(int index)
{
    if (index < 0 || index >= m_phrases.size())
        return;
    // Selected before the signal goes out, so a directly connected slot already sees this phrase
    // in selectedPhrase().
    setCurrentRow(index);
    scrollToItem(item(index));
    emit phraseRecognised(m_phrases.at(index));
}

void SpeechListBox::setAudioFile(const QString &path, bool paced)
{
    m_audioFile = path;
    m_paced = paced;
}

void SpeechListBox::setModelDirectory(const QString &path)
{
    m_modelDir = path;
}

void SpeechListBox::onFailed(quint64 session, const QString &message)
{
    if (session != m_session || !m_listening)
        return;
    // Stopping first lets a slot of listeningFailed start listening again without this call
    // undoing it.
    setListening(false);
    emit listeningFailed(message);
}
