#include "recognition/audio/FileInput.h"

#include "recognition/audio/AudioFile.h"
#include "recognition/audio/PcmConverter.h"

namespace {
constexpr size_t kChunk = kRecogniserRate / 50;          // 20 ms, as a sound card delivers
constexpr size_t kLeadSamples = kRecogniserRate;         // the detector learns the room first
constexpr size_t kTailSamples = kRecogniserRate * 3 / 2; // ends the last utterance
constexpr size_t kChunksPerBurst = 25;                   // unpaced: half a second per event
} // namespace

FileInput::FileInput(const QString &path, bool paced) : m_path(path), m_paced(paced)
{
    connect(&m_timer, &QTimer::timeout, this, &FileInput::deliver);
}

void FileInput::start(Sink onSamples, FailureSink onFailure)
{
    stop();
    AudioFileResult audio = readAudioFile(m_path);
    if (!audio.error.isEmpty()) {
        onFailure(audio.error);
        return;
    }
    m_samples.assign(kLeadSamples, 0);
    m_samples.insert(m_samples.end(), audio.samples.begin(), audio.samples.end());
    m_samples.insert(m_samples.end(), kTailSamples, 0);
    m_next = 0;
    m_onSamples = std::move(onSamples);
    m_timer.start(m_paced ? 20 : 0);
}

void FileInput::stop()
{
    m_timer.stop();
    m_onSamples = nullptr;
}

void FileInput::deliver()
{
    // Between bursts the thread's events run, so a stop takes effect at once.
    const size_t chunks = m_paced ? 1 : kChunksPerBurst;
    for (size_t c = 0; c < chunks && m_next < m_samples.size() && m_onSamples; ++c) {
        const size_t n = std::min(kChunk, m_samples.size() - m_next);
        m_onSamples(std::vector<int16_t>(m_samples.begin() + long(m_next), m_samples.begin() + long(m_next + n)));
        m_next += n;
    }
    if (m_next >= m_samples.size() && m_onSamples) {
        stop();
        emit finished();
    }
}
