/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples in little-endian
 * order, and writes it in one call.
 */
#include "recognition/audio/WavFile.h"

#include "recognition/audio/PcmConverter.h"

#include <QFile>
#include <QtEndian>

namespace {

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

QString writeWavFile(const QString &path, const std::vector<int16_t> &samples)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF", 4);
    // The size leaves out its own field and the tag before it: two samples give 4 data bytes, so
    // 40 here for a 48-byte file.
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRecogniserRate);
    put32(out, kRecogniserRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data", 4);
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, quint16(s));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        return file.errorString();
    // Closing flushes what is still buffered, so a full disk may show only now.
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}
