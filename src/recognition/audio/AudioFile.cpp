/*
 * Loads a whole recording into memory and hands its PCM bytes to PcmConverter, which brings them
 * to the recogniser's format. A RIFF/WAVE header decides the path: its chunks are walked for the
 * format and the data, while other content is taken as samples already in the recogniser's format.
 * Failures come back as text with no samples.
 */
#include "recognition/audio/AudioFile.h"

#include "recognition/audio/PcmConverter.h"

#include <QFile>
#include <QtEndian>

namespace {

AudioFileResult fail(const QString &path, const QString &why)
{
    return {{}, QStringLiteral("The audio file %1 could not be read: %2.").arg(path, why)};
}

} // namespace

AudioFileResult readAudioFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, file.errorString());
    const QByteArray data = file.readAll();

    QAudioFormat format = recogniserFormat();
    QByteArray pcm;
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WAVE") {
        qsizetype pos = 12;
        bool haveFormat = false;
        // Each chunk is a four-byte id, a little-endian size and the body; the walk ends when no
        // full chunk header is left.
        while (pos + 8 <= data.size()) {
            const QByteArray id = data.mid(pos, 4);
            const quint32 size = qFromLittleEndian<quint32>(data.constData() + pos + 4);
            const qsizetype body = pos + 8;
            if (id == "fmt " && size >= 16 && body + 16 <= data.size()) {
                const auto *p = data.constData() + body;
                const quint16 tag = qFromLittleEndian<quint16>(p);
                const quint16 channels = qFromLittleEndian<quint16>(p + 2);
                const quint32 rate = qFromLittleEndian<quint32>(p + 4);
                const quint16 bits = qFromLittleEndian<quint16>(p + 14);
                const bool isFloat =
                    tag == 3 || (tag == 0xFFFE && bits == 32 && size >= 40 && qFromLittleEndian<quint16>(p + 24) == 3);
                format.setChannelCount(channels);
                format.setSampleRate(int(rate));
                if (isFloat && bits == 32)
                    format.setSampleFormat(QAudioFormat::Float);
                else if (bits == 8)
                    format.setSampleFormat(QAudioFormat::UInt8);
                else if (bits == 16)
                    format.setSampleFormat(QAudioFormat::Int16);
                else if (bits == 32)
                    format.setSampleFormat(QAudioFormat::Int32);
                else
                    return fail(path, QStringLiteral("%1-bit samples are not supported").arg(bits));
                haveFormat = true;
            } else if (id == "data") {
                // The walk stops at the first data chunk, so a format found later could not be
                // applied.
                if (!haveFormat)
                    return fail(path, QStringLiteral("the data comes before its format"));
                // A streamed WAV may leave the size open; take what is there.
                pcm = data.mid(body, qMin<qsizetype>(size, data.size() - body));
                break;
            }
            // Chunks are padded to an even length: a body of 5 bytes at 20 puts the next header at
            // 26, not 25.
            pos = body + size + (size & 1);
        }
        // A WAV without samples is an error, whereas an empty headerless file gives an empty
        // result without one.
        if (!haveFormat || pcm.isEmpty())
            return fail(path, QStringLiteral("it holds no PCM audio"));
    } else {
        pcm = data;
    }
    PcmConverter converter(format);
    // Also catches a header that gives zero channels or a zero rate.
    if (!converter.isValid())
        return fail(path, QStringLiteral("its format is not supported"));
    return {converter.convert(pcm), {}};
}
