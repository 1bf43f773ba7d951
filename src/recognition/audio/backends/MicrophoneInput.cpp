/*
 * Records from a Qt Multimedia device and pushes the samples to a sink as they arrive. start()
 * picks the device and a format, and readAvailable() then passes each batch of bytes through the
 * converter to the sink. State changes of the source and a one-second watchdog notice a device
 * that is lost or silent. Failures end in fail(), which stops the recording before it tells the
 * failure sink.
 */
#include "recognition/audio/backends/MicrophoneInput.h"

#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>

namespace {
// A working device delivers within about two seconds of the start.
constexpr int kSilentDeviceMs = 8000;

// An id that is not listed falls through to the default input, which is null when the system has
// none; start() checks for that.
QAudioDevice inputDevice(const QByteArray &id)
{
    if (!id.isEmpty()) {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        for (const QAudioDevice &d : inputs)
            if (d.id() == id)
                return d;
    }
    return QMediaDevices::defaultAudioInput();
}
} // namespace

MicrophoneInput::MicrophoneInput(const QByteArray &deviceId) : m_deviceId(deviceId)
{
    m_watchdog.setInterval(1000);
    connect(&m_watchdog, &QTimer::timeout, this, &MicrophoneInput::checkFlow);
}

MicrophoneInput::~MicrophoneInput()
{
    stop();
}

void MicrophoneInput::start(Sink onSamples, FailureSink onFailure)
{
    stop();
    ++m_stream;
    m_onSamples = std::move(onSamples);
    m_onFailure = std::move(onFailure);
    m_device = inputDevice(m_deviceId);
    if (m_device.isNull()) {
        fail(QStringLiteral("No microphone was found. Connect one and choose Hands Free again."));
        return;
    }
    QAudioFormat format = recogniserFormat();
    // A device that cannot record at 16 kHz mono runs in its own preferred format, and the
    // converter does the rest.
    if (!m_device.isFormatSupported(format))
        format = m_device.preferredFormat();
    m_converter = std::make_unique<PcmConverter>(format);
    if (!m_converter->isValid()) {
        fail(QStringLiteral("The microphone \"%1\" offers no audio format that can be used.")
                 .arg(m_device.description()));
        return;
    }
    m_source = std::make_unique<QAudioSource>(m_device, format);
    connect(m_source.get(), &QAudioSource::stateChanged, this, &MicrophoneInput::onStateChanged);
    m_io = m_source->start();
    if (m_source->error() == QAudio::FatalError) {
        // Qt Multimedia has lost the sound server. It tries to reconnect a few
        // seconds after the loss; once that has failed it never tries again.
        fail(QStringLiteral("The microphone \"%1\" could not be opened: Tellwick has no connection to the sound "
                            "server. Choose Hands Free again in a few seconds; if this message comes back while "
                            "the sound server runs, restart Tellwick.")
                 .arg(m_device.description()));
        return;
    }
    if (!m_io || m_source->error() != QAudio::NoError) {
        fail(QStringLiteral("The microphone \"%1\" could not be opened.").arg(m_device.description()));
        return;
    }
    connect(m_io, &QIODevice::readyRead, this, &MicrophoneInput::readAvailable);
    m_sinceData.start();
    m_watchdog.start();
}

void MicrophoneInput::stop()
{
    m_watchdog.stop();
    if (m_io)
        m_io->disconnect(this);
    m_io = nullptr;
    if (m_source) {
        // Disconnected first, so that a state change caused by stopping does not come back as a
        // failure.
        m_source->disconnect(this);
        m_source->stop();
        // It may be the sender of a signal further up the stack.
        m_source.release()->deleteLater();
    }
    m_converter.reset();
}

void MicrophoneInput::onStateChanged()
{
    if (!m_source)
        return;
    // Underruns and ordinary state changes are ignored; only these three errors end the recording.
    const QAudio::Error error = m_source->error();
    if (error != QAudio::OpenError && error != QAudio::IOError && error != QAudio::FatalError)
        return;
    // The source is in the middle of tearing its stream down: it is stopped
    // once that emission has returned.
    m_source->disconnect(this);
    QMetaObject::invokeMethod(
        this,
        [this, stream = m_stream] {
            // A start() made before this runs has raised m_stream, so the old stream's error does
            // not stop the new one.
            if (stream == m_stream)
                fail(QStringLiteral("The microphone \"%1\" stopped working.").arg(m_device.description()));
        },
        Qt::QueuedConnection);
}

void MicrophoneInput::readAvailable()
{
    if (!m_io)
        return;
    const QByteArray bytes = m_io->readAll();
    if (bytes.isEmpty())
        return;
    // Restarted for bytes, not for samples: a batch too small to give a sample still shows that
    // the device is alive.
    m_sinceData.restart();
    const std::vector<int16_t> samples = m_converter->convert(bytes);
    if (!samples.empty() && m_onSamples)
        m_onSamples(samples);
}

void MicrophoneInput::checkFlow()
{
    // A device that goes away may leave the stream running on another one.
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (std::none_of(inputs.begin(), inputs.end(), [this](const QAudioDevice &d) { return d.id() == m_device.id(); })) {
        fail(QStringLiteral("The microphone \"%1\" was disconnected.").arg(m_device.description()));
        return;
    }
    // Looked at once a second, so missing data is told between 8 and about 9 seconds after the
    // last bytes.
    if (m_sinceData.elapsed() > kSilentDeviceMs)
        fail(QStringLiteral("The microphone \"%1\" delivers no sound.").arg(m_device.description()));
}

void MicrophoneInput::fail(const QString &message)
{
    stop();
    // Moved out before the call: the report may call start(), which sets a new sink, and a second
    // fail() finds none to call.
    FailureSink report = std::move(m_onFailure);
    m_onFailure = nullptr;
    if (report)
        report(message);
}
