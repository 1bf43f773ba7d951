/*
 * Records through blocking libpulse reads on a separate thread and queues the samples back to the
 * object's own thread. start() chooses the source and connects, then gives the connection to
 * capture(), which frees it. m_stopping asks the thread to end, and m_stream marks each queued
 * call so that one from an earlier recording is dropped. The capture thread reaches the sinks and
 * m_serverLost only through those queued calls.
 */
#include "recognition/audio/backends/PulseMicrophoneInput.h"

#include "recognition/audio/PcmConverter.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <vector>

namespace {
// 16000 / 50 = 320 samples, which is 640 bytes per read.
constexpr int kChunkSamples = kRecogniserRate / 50; // 20 ms, as a sound card delivers
constexpr int kRetryMs = 250;

// Errors that are worth a retry; capture() takes any other code to mean that the server answers
// but the source cannot be opened.
bool isServerGone(int error)
{
    return error == PA_ERR_CONNECTIONREFUSED || error == PA_ERR_CONNECTIONTERMINATED || error == PA_ERR_INVALIDSERVER ||
           error == PA_ERR_TIMEOUT || error == PA_ERR_KILLED;
}
} // namespace

PulseMicrophoneInput::PulseMicrophoneInput(const QByteArray &deviceId) : m_deviceId(deviceId)
{
    m_watchdog.setInterval(1000);
    // Qualified because this class's own connect() hides QObject's.
    QObject::connect(&m_watchdog, &QTimer::timeout, this, &PulseMicrophoneInput::checkDevice);
}

PulseMicrophoneInput::~PulseMicrophoneInput()
{
    stop();
}

pa_simple *PulseMicrophoneInput::connect(int &error) const
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = kRecogniserRate;
    spec.channels = 1;
    pa_buffer_attr attr{};
    // -1 leaves the buffer's length to the server, while fragsize asks for pieces of 640 bytes,
    // one every 20 ms.
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = kChunkSamples * sizeof(int16_t);
    error = 0;
    return pa_simple_new(nullptr, "Tellwick", PA_STREAM_RECORD, m_source.empty() ? nullptr : m_source.c_str(),
                         "Hands Free", &spec, nullptr, &attr, &error);
}

void PulseMicrophoneInput::start(Sink onSamples, FailureSink onFailure)
{
    // The old thread has been joined after this, so m_source, which connect() also reads on the
    // capture thread, can be rewritten without a lock.
    stop();
    const quint64 stream = ++m_stream;
    m_onSamples = std::move(onSamples);
    m_onFailure = std::move(onFailure);
    // The Microphone menu's choice, while the server lists it; else the default.
    m_source.clear();
    m_description.clear();
    m_listenedId.clear();
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    for (const QAudioDevice &d : inputs)
        if (!m_deviceId.isEmpty() && d.id() == m_deviceId) {
            m_source = m_deviceId.toStdString();
            m_description = d.description();
            m_listenedId = d.id();
        }
    if (m_source.empty()) {
        const QAudioDevice fallback = QMediaDevices::defaultAudioInput();
        m_description = fallback.description();
        m_listenedId = fallback.id();
    }
    int error = 0;
    pa_simple *connection = connect(error);
    if (!connection) {
        if (isServerGone(error) || m_description.isEmpty())
            fail(QStringLiteral("No microphone was found. Connect one and choose Hands Free again."));
        else
            fail(QStringLiteral("The microphone \"%1\" could not be opened: %2")
                     .arg(m_description, QString::fromUtf8(pa_strerror(error))));
        return;
    }
    // Cleared before the thread starts: stop() left it true, and capture() would end at once.
    m_stopping = false;
    m_serverLost = false;
    m_thread = std::thread([this, connection, stream] { capture(connection, stream); });
    m_watchdog.start();
}

void PulseMicrophoneInput::checkDevice()
{
    // Qt's list of the server's devices. Qt's own connection gives up after a
    // loss of the server: from then on an empty list says nothing.
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (m_listenedId.isEmpty() || (inputs.isEmpty() && m_serverLost))
        return;
    for (const QAudioDevice &d : inputs)
        if (d.id() == m_listenedId)
            return;
    fail(QStringLiteral("The microphone \"%1\" was disconnected.").arg(m_description));
}

void PulseMicrophoneInput::stop()
{
    m_watchdog.stop();
    m_stopping = true;
    // Waits for the read, connect or 50 ms sleep under way to return, as the thread looks at
    // m_stopping only between them.
    if (m_thread.joinable())
        m_thread.join();
    ++m_stream; // what the thread posted and has not been delivered is dropped
}

bool PulseMicrophoneInput::pauseUnlessStopped(int milliseconds) const
{
    // 250 ms make five sleeps of 50 ms, so a stop is noticed after one step at the latest.
    for (int waited = 0; waited < milliseconds && !m_stopping; waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !m_stopping;
}

void PulseMicrophoneInput::capture(pa_simple *connection, quint64 stream)
{
    // Everything the thread tells goes through the input's own thread.
    const auto post = [this, stream](auto &&what) {
        QMetaObject::invokeMethod(
            this,
            [this, stream, what = std::forward<decltype(what)>(what)]() mutable {
                // Compared on the input's thread, where m_stream changes, so it needs no lock.
                if (stream == m_stream)
                    what();
            },
            Qt::QueuedConnection);
    };
    std::vector<int16_t> chunk(kChunkSamples);
    while (!m_stopping) {
        int error = 0;
        if (pa_simple_read(connection, chunk.data(), chunk.size() * sizeof(int16_t), &error) >= 0) {
            // Takes a copy of the chunk, since the next read may overwrite it before the queued
            // call runs.
            post([this, samples = chunk] {
                if (m_onSamples)
                    m_onSamples(samples);
            });
            continue;
        }
        // Any read error leads here, whatever its code; connecting again tells a lost server from
        // a lost microphone.
        pa_simple_free(connection);
        connection = nullptr;
        // The source went away with the server: wait for the server to return.
        post([this] {
            m_serverLost = true;
            emit waiting(QStringLiteral("The sound server has gone away: Hands Free listens again as soon as it is "
                                        "back."));
        });
        while (!connection && pauseUnlessStopped(kRetryMs)) {
            connection = connect(error);
            if (!connection && !isServerGone(error)) {
                // The server is there, the microphone is not.
                post([this] { fail(QStringLiteral("The microphone \"%1\" was disconnected.").arg(m_description)); });
                return;
            }
        }
        if (connection)
            post([this] { emit resumed(); });
    }
    // Null when stop() came during the wait for the server.
    if (connection)
        pa_simple_free(connection);
}

void PulseMicrophoneInput::fail(const QString &message)
{
    // On the input's thread: the capture thread has ended or is ending.
    m_watchdog.stop();
    m_stopping = true;
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    // Taken out before the call, so that one start reports at most one failure and the report may
    // call start() again.
    FailureSink report = std::move(m_onFailure);
    m_onFailure = nullptr;
    if (report)
        report(message);
}
