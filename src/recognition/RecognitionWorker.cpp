/*
 * Runs one listening session at a time: it prepares the decoder, opens a microphone or an audio
 * file, and passes the samples through the level meter and the gate into the decoder. What the
 * decoder decides leaves as signals that carry the session number. Starting ends the session
 * before it, and an error on the way takes the same path as a stop, followed by a failure signal.
 */
#include "recognition/RecognitionWorker.h"

#include "recognition/audio/FileInput.h"
#include "recognition/audio/MicrophoneFactory.h"
#include "recognition/engine/PhraseText.h"

namespace {
constexpr qint64 kLevelIntervalMs = 100;
} // namespace

RecognitionWorker::RecognitionWorker() = default;

RecognitionWorker::~RecognitionWorker()
{
    stop();
}

void RecognitionWorker::start(const ListenRequest &request)
{
    stop();
    m_session = request.session;
    // Set before anything can go wrong, because fail() reports only while a session is active.
    m_active = true;
    // The model is loaded again only when a folder has changed or none is loaded; a new phrase
    // list alone reuses the decoder.
    if (!m_decoder.isLoaded() || m_loadedModel != request.modelDir || m_loadedAcousticModel != request.acousticModel) {
        DecoderSettings settings;
        settings.modelDir = request.modelDir;
        settings.acousticModel = request.acousticModel;
        // Empty until the load succeeds, so that the next start does not take a failed load for a
        // loaded folder.
        m_loadedModel.clear();
        if (const QString error = m_decoder.load(settings); !error.isEmpty()) {
            fail(error);
            return;
        }
        m_loadedModel = request.modelDir;
        m_loadedAcousticModel = request.acousticModel;
    }
    m_decoder.setSensitivity(request.sensitivity);
    // Kept because results name a phrase by its index in this list.
    m_phrases = request.phrases;
    if (const QString error = m_decoder.setPhrases(request.phrases); !error.isEmpty()) {
        fail(error);
        return;
    }
    AudioInput *input = nullptr;
    if (request.audioFile.isEmpty())
        input = newMicrophoneInput(request.deviceId);
    else
        input = new FileInput(request.audioFile, request.paced);
    input->setParent(this);
    m_input = input;
    m_level.take();
    m_sinceLevel.start();
    // Copied into the connections, so their reports carry the number of the session that opened
    // this input.
    const quint64 session = m_session;
    connect(input, &AudioInput::finished, this, [this, session] {
        // An utterance still open at the end of the input is decided first, so its result comes
        // before inputFinished.
        report(m_decoder.finish());
        emit inputFinished(session);
    });
    connect(input, &AudioInput::waiting, this,
            [this, session](const QString &message) { emit inputWaiting(session, message); });
    connect(input, &AudioInput::resumed, this, [this, session] { emit inputResumed(session); });
    // Started last, once the connections are made, so that no signal sent from here on is missed.
    input->start([this](const std::vector<int16_t> &s) { onSamples(s); },
                 [this](const QString &message) { fail(message); });
}

void RecognitionWorker::stop()
{
    // Cleared first: samples that arrive while the input is stopping are then ignored.
    m_active = false;
    if (m_input) {
        m_input->stop();
        m_input->disconnect(this);
        m_input->deleteLater(); // it may be the caller further up the stack
        m_input = nullptr;
    }
}

void RecognitionWorker::onSamples(const std::vector<int16_t> &samples)
{
    if (!m_active)
        return;
    m_level.feed(samples.data(), samples.size());
    if (m_sinceLevel.elapsed() >= kLevelIntervalMs) {
        m_sinceLevel.restart();
        emit level(m_session, m_level.take());
    }
    if (m_gateOpen) {
        report(m_decoder.feed(samples.data(), samples.size()));
        return;
    }
    // As many zeros as there were samples keep the decoder's clock running, so an utterance open
    // when the gate closed can still end. The level above is still that of the real input.
    const std::vector<int16_t> silence(samples.size(), 0);
    report(m_decoder.feed(silence.data(), silence.size()));
}

void RecognitionWorker::report(const std::vector<UtteranceResult> &results)
{
    for (const UtteranceResult &r : results) {
        if (r.withoutPcs && r.barePhrase >= 0) {
            // Only the words after the PCS were heard: name them and the PCS.
            const QStringList words = grammarWords(m_phrases.value(r.barePhrase));
            // With the words "computer open file" and pcsWords 1, this reports "open file" as
            // heard and "computer" as the missing PCS.
            emit heard(m_session, words.mid(r.pcsWords).join(QLatin1Char(' ')), false,
                       words.mid(0, r.pcsWords).join(QLatin1Char(' ')));
        } else {
            const int closest = r.phrase >= 0 ? r.phrase : closestPhrase(r, m_decoder.settings());
            emit heard(m_session, closest >= 0 ? grammarKey(m_phrases.value(closest)) : QString(), r.phrase >= 0,
                       QString());
        }
        if (r.phrase >= 0)
            emit recognised(m_session, r.phrase);
    }
}

void RecognitionWorker::fail(const QString &message)
{
    // Read before stop() clears it, so that a failure after the session has ended is not reported.
    const bool wasActive = m_active;
    stop();
    if (wasActive)
        emit failed(m_session, message);
}
