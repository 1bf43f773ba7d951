// The two signal checks in front of the decoder: the comfort noise that keeps
// silence from being quieter than a room, and the detector of voiced sound
// that keeps noise from selecting a phrase.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/ComfortNoise.h"
#include "recognition/engine/SpeechDecoder.h"
#include "recognition/engine/VoicingDetector.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double rms(const std::vector<int16_t> &s, size_t from, size_t to)
{
    double e = 0.0;
    for (size_t i = from; i < to; ++i)
        e += double(s[i]) * s[i];
    return std::sqrt(e / double(to - from));
}

std::vector<int16_t> tone(double hz, double amplitude, double seconds)
{
    std::vector<int16_t> s(size_t(16000 * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / 16000.0)));
    return s;
}

int voicedFrames(const std::vector<int16_t> &s)
{
    VoicingDetector detector;
    return detector.feed(s.data(), s.size());
}

} // namespace

class TestSignalFloor : public QObject {
    Q_OBJECT
    SpeechFixture m_fixture;

    std::vector<int16_t> read(const QString &file)
    {
        const AudioFileResult audio = readAudioFile(file);
        [&] { QVERIFY2(audio.error.isEmpty(), qPrintable(audio.error)); }();
        return audio.samples;
    }

private slots:
    void silenceAfterSpeechGetsAFloorBelowTheVoice()
    {
        // A loud vowel, then digital silence: the silence gets noise 40 dB
        // below the vowel's level; the vowel itself is barely changed.
        std::vector<int16_t> in = tone(200, 10000, 0.5);
        in.resize(in.size() + 16000, 0);
        std::vector<int16_t> out(in.size());
        ComfortNoise comfort(40.0);
        comfort.apply(in.data(), in.size(), out.data());
        const double voice = rms(in, 0, 8000);
        const double floor = rms(out, 12000, 20000);
        QVERIFY2(floor > voice / 100 * 0.8 && floor < voice / 100 * 1.2, qPrintable(QString::number(floor)));
        QVERIFY(std::abs(rms(out, 0, 8000) - voice) < voice * 0.01);
    }

    void noFloorAndFullScaleStaysInRange()
    {
        // Switched off, the input passes unchanged; at full scale the noise
        // clips instead of wrapping round to the other sign.
        const std::vector<int16_t> in(3200, 32767);
        std::vector<int16_t> out(in.size());
        ComfortNoise(0.0).apply(in.data(), in.size(), out.data());
        QCOMPARE(out, in);
        ComfortNoise(20.0).apply(in.data(), in.size(), out.data());
        QVERIFY(std::all_of(out.begin(), out.end(), [](int16_t s) { return s > 0; }));
        QVERIFY(std::count(out.begin(), out.end(), int16_t(32767)) > 0);
    }

    void voiceIsToldFromNoise_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("divisor"); // of every sample: 10 is 20 dB quieter
        QTest::addColumn<bool>("voiced");
        const QString word = m_fixture.speak("jump", "jump");
        QTest::newRow("a spoken word") << word << 1 << true;
        QTest::newRow("a word spoken quietly") << word << 10 << true;
        QTest::newRow("white noise") << m_fixture.sox("white", {"synth", "1.5", "whitenoise", "vol", "0.2"}) << 1
                                     << false;
        QTest::newRow("pink noise") << m_fixture.sox("pink", {"synth", "2", "pinknoise", "vol", "0.3"}) << 1 << false;
        QTest::newRow("a slammed door") << m_fixture.sox("door", {"synth", "0.4", "brownnoise", "fade", "q", "0.005",
                                                                  "0.4", "0.35", "vol", "1.0"})
                                        << 1 << false;
        QTest::newRow("a cough") << m_fixture.sox("cough", {"synth", "0.25", "brownnoise", "fade", "q", "0.02", "0.25",
                                                            "0.15", "vol", "0.9"})
                                 << 1 << false;
        QTest::newRow("digital silence") << m_fixture.sox("silence", {"trim", "0", "1"}) << 1 << false;
    }
    void voiceIsToldFromNoise()
    {
        QFETCH(QString, file);
        QFETCH(int, divisor);
        QFETCH(bool, voiced);
        std::vector<int16_t> samples = read(file);
        QVERIFY(!samples.empty());
        for (int16_t &s : samples)
            s = int16_t(s / divisor);
        // A word must clear the decoder's minimum with room to spare; a burst
        // of noise may look periodic for a frame or two, never for that long.
        const int needed = DecoderSettings{}.minVoicedFrames;
        const int frames = voicedFrames(samples);
        if (voiced)
            QVERIFY2(frames >= 2 * needed, qPrintable(QString::number(frames)));
        else
            QVERIFY2(frames < needed / 2, qPrintable(QString::number(frames)));
    }
};
QTEST_GUILESS_MAIN(TestSignalFloor)
#include "test_signal_floor.moc"
