// Audio reaches the recogniser as 16 kHz mono 16-bit, whatever it came in as.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/audio/PcmConverter.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Gives interleaved frames with the same sine value in each channel, so mixing down by averaging
// leaves the level unchanged. The format must be Float or Int16: anything but Float is written as
// two bytes a sample, while the buffer, left uninitialised, is sized from the format's own frame
// size.
QByteArray sineFrames(const QAudioFormat &format, double seconds, double hz, double amplitude)
{
    const int frames = int(format.sampleRate() * seconds);
    QByteArray out(qsizetype(frames) * format.bytesPerFrame(), Qt::Uninitialized);
    char *p = out.data();
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * hz * i / format.sampleRate());
        for (int c = 0; c < format.channelCount(); ++c) {
            if (format.sampleFormat() == QAudioFormat::Float) {
                const float f = float(v);
                memcpy(p, &f, 4);
                p += 4;
            } else {
                const int16_t s = int16_t(std::lround(v * 32767));
                memcpy(p, &s, 2);
                p += 2;
            }
        }
    }
    return out;
}

// Level as a fraction of full scale, 1.0 being 32768. Squares are summed in double, since one
// alone can reach 2^30 and a second's worth would overflow an int. No samples count as silence,
// which avoids dividing by zero.
double rms(const std::vector<int16_t> &s)
{
    double e = 0;
    for (int16_t v : s)
        e += double(v) * v;
    return s.empty() ? 0 : std::sqrt(e / s.size()) / 32768.0;
}

} // namespace

class TestAudioConversion : public QObject {
    Q_OBJECT
private slots:
    void convertsFormats_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("isFloat");
        QTest::newRow("16 kHz mono int16 passes through") << 16000 << 1 << false;
        QTest::newRow("48 kHz stereo float") << 48000 << 2 << true;
        QTest::newRow("44.1 kHz stereo int16") << 44100 << 2 << false;
        QTest::newRow("22.05 kHz mono int16") << 22050 << 1 << false;
    }
    void convertsFormats()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(bool, isFloat);
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(channels);
        format.setSampleFormat(isFloat ? QAudioFormat::Float : QAudioFormat::Int16);
        const QByteArray one = sineFrames(format, 1.0, 440, 0.5);
        PcmConverter converter(format);
        QVERIFY(converter.isValid());
        // Delivered in odd-sized pieces, as a device does, splitting frames.
        std::vector<int16_t> out;
        // A 48 kHz stereo float frame is 8 bytes, so 1001 bytes hold 125 frames and one byte over.
        // The converter has to carry that remainder into the next call, or the samples after it
        // would be misaligned.
        for (qsizetype pos = 0; pos < one.size(); pos += 1001) {
            const auto part = converter.convert(one.mid(pos, 1001));
            out.insert(out.end(), part.begin(), part.end());
        }
        // One second gives 16000 samples at any input rate; the resampler may round by up to two.
        QVERIFY2(std::abs(int(out.size()) - 16000) <= 2, qPrintable(QString::number(out.size())));
        // A sine of amplitude 0.5 has an RMS of about 0.354. Adding the stereo channels without
        // halving would give about 0.707.
        QVERIFY(std::abs(rms(out) - 0.5 / std::sqrt(2.0)) < 0.01);
    }

    void readsWavAndRaw()
    {
        SpeechFixture fixture;
        const QString wav = fixture.speak("hello", "hello");
        const AudioFileResult speech = readAudioFile(wav);
        QVERIFY2(speech.error.isEmpty(), qPrintable(speech.error));
        QVERIFY(speech.samples.size() > 8000); // espeak-ng's 22 kHz, resampled
        QVERIFY(rms(speech.samples) > 0.01);

        // Needs the PocketSphinx test data installed at this path. The file has no header, so the
        // count below is its bytes over two: 44580 samples, none resampled.
        const AudioFileResult raw = readAudioFile("/usr/share/pocketsphinx/test/data/goforward.raw");
        QVERIFY2(raw.error.isEmpty(), qPrintable(raw.error));
        QCOMPARE(raw.samples.size(), size_t(89160 / 2));
    }

    void reportsUnreadableFiles()
    {
        SpeechFixture fixture;
        QVERIFY(!readAudioFile(fixture.path("missing.wav")).error.isEmpty());
        QFile bad(fixture.path("bad.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The length is explicit because the literal holds zero bytes; as a plain C string it
        // would end after five.
        bad.write(QByteArray("RIFF\x10\0\0\0WAVEjunk", 16));
        bad.close();
        const AudioFileResult r = readAudioFile(bad.fileName());
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.samples.empty());
    }
};

QTEST_GUILESS_MAIN(TestAudioConversion)
#include "test_audio_conversion.moc"
