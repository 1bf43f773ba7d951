// Commands over a background that talks all the time: other voices (babble)
// go on under the speaker, so the front end's detector of speech never hears
// an end; the speaker's own level against the background must end each
// utterance. Speech that goes on far longer than any phrase is not searched.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeakerLevel.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = 16000;

const QStringList kPhrases{"computer reload",     "computer fire", "computer open map",
                           "computer shields up", "jump",          "sprint"};

double rms(const std::vector<int16_t> &s)
{
    double e = 0.0;
    for (int16_t x : s)
        e += double(x) * x;
    return s.empty() ? 0.0 : std::sqrt(e / double(s.size()));
}

// Adds from into to at offset, scaled.
void addInto(std::vector<double> &to, const std::vector<int16_t> &from, size_t offset, double gain)
{
    for (size_t i = 0; i < from.size() && offset + i < to.size(); ++i)
        to[offset + i] += gain * from[i];
}

std::vector<int16_t> clipped(const std::vector<double> &s)
{
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::clamp(std::lround(s[i]), -32768L, 32767L));
    return out;
}

// Where speech ends in a recording: after the last 10 ms louder than a
// twentieth of the loudest.
size_t speechEnd(const std::vector<int16_t> &s)
{
    std::vector<double> levels;
    for (size_t i = 0; i + 160 <= s.size(); i += 160)
        levels.push_back(rms(std::vector<int16_t>(s.begin() + ptrdiff_t(i), s.begin() + ptrdiff_t(i + 160))));
    const double peak = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    for (size_t k = levels.size(); k-- > 0;)
        if (levels[k] > peak / 20.0)
            return (k + 1) * 160;
    return s.size();
}

// A command placed in a stream: where it ends and which phrase it is.
struct Placed {
    int64_t end = 0;
    int phrase = -1;
};

} // namespace

class BusyBackgroundTest : public QObject {
    Q_OBJECT

    SpeechFixture m_speech;
    std::vector<std::vector<int16_t>> m_voices;   // babble: each voice reading on
    std::vector<std::vector<int16_t>> m_commands; // kPhrases[0..3], spoken
    std::vector<int16_t> m_reading;               // one voice reading for 15 s without a pause
    SpeechDecoder m_decoder;

    std::vector<int16_t> read(const QString &file)
    {
        const AudioFileResult a = readAudioFile(file);
        if (!a.error.isEmpty() || a.samples.empty())
            qFatal("could not make %s: %s", qPrintable(file), qPrintable(a.error));
        return a.samples;
    }

    // Babble of all the voices, level with each other, samples long.
    std::vector<double> babble(size_t samples) const
    {
        std::vector<double> out(samples, 0.0);
        for (const auto &voice : m_voices)
            for (size_t at = 0; at < samples; at += voice.size())
                addInto(out, voice, at, 300.0 / rms(voice));
        return out;
    }

    // The phrases selected in a stream, with where they were decided. Every
    // stream is a new one on the same loaded decoder, as each Hands Free is.
    std::vector<std::pair<int64_t, int>> selections(const std::vector<int16_t> &stream)
    {
        std::vector<std::pair<int64_t, int>> out;
        if (const QString e = m_decoder.setPhrases(kPhrases); !e.isEmpty())
            qFatal("%s", qPrintable(e));
        for (size_t i = 0; i < stream.size(); i += 320)
            for (const UtteranceResult &r : m_decoder.feed(stream.data() + i, std::min<size_t>(320, stream.size() - i)))
                if (r.phrase >= 0)
                    out.push_back({r.endSample, r.phrase});
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_speech.isValid());
        const QStringList sentences{
            "the weather is lovely today and we should go for a walk along the river before it gets dark",
            "my brother bought a new car last week and he drives it to work every morning",
            "the meeting has been moved to thursday afternoon so please tell everyone in the office",
            "she reads a book every night before bed and she falls asleep after a few pages"};
        const QList<QStringList> voices{{"-v", "en-gb-scotland+m1", "-g", "1"},
                                        {"-v", "en-us+f2", "-s", "180", "-g", "1"},
                                        {"-v", "en-029+m6", "-g", "1"},
                                        {"-v", "en-gb-x-gbclan+f4", "-s", "175", "-g", "1"}};
        for (int v = 0; v < voices.size(); ++v) {
            QStringList text;
            for (int k = 0; k < sentences.size(); ++k)
                text.append(sentences.at((v + k) % sentences.size()));
            m_voices.push_back(read(m_speech.speak(QStringLiteral("babble%1").arg(v), text.join(' '), voices.at(v))));
        }
        for (int i = 0; i < 4; ++i)
            m_commands.push_back(read(m_speech.speak(QStringLiteral("command%1").arg(i), kPhrases.at(i))));
        m_reading = read(m_speech.speak("reading", sentences.join(' '), {"-v", "en-us", "-g", "1"}));
        QVERIFY2(m_reading.size() > size_t(12 * kRate), "the reading is shorter than 12 s");
        QCOMPARE(m_decoder.load(DecoderSettings{}), QString());
    }

    // Each command, some seconds after the last, over voices that never stop
    // (or over none): each is selected once, soon after it ends, and nothing
    // else is; babble alone selects nothing. The first command may come before the babble has gone on long
    // enough to be known for one: the utterance the front end's detector
    // began with the babble is then cut to the speaker's own speech. A quieter
    // babble is one that detector hears as speech most of the time, not all
    // of it; each utterance starts the detector afresh, and commands in quick
    // succession must not make the background look calm.
    void commandsOverBabble_data()
    {
        QTest::addColumn<double>("snrDb"); // the commands' level against the babble's; 0: no babble
        QTest::addColumn<int>("rounds");   // times each command is said
        QTest::addColumn<double>("gapS");  // from one command's end to the next one
        QTest::addColumn<double>("leadS"); // the background alone before the first command
        QTest::newRow("babble 15 dB") << 15.0 << 1 << 4.0 << 6.0;
        QTest::newRow("babble 20 dB") << 20.0 << 1 << 4.0 << 6.0;
        QTest::newRow("babble 15 dB, the first command 1.5 s in") << 15.0 << 1 << 4.0 << 1.5;
        QTest::newRow("babble 25 dB, a command every 3 s") << 25.0 << 3 << 2.0 << 6.0;
        QTest::newRow("quiet room") << 0.0 << 1 << 4.0 << 6.0;
        QTest::newRow("babble alone for 30 s") << 15.0 << 0 << 0.0 << 30.0;
    }
    void commandsOverBabble()
    {
        QFETCH(double, snrDb);
        QFETCH(int, rounds);
        QFETCH(double, gapS);
        QFETCH(double, leadS);
        const size_t gap = size_t(gapS * kRate), lead = size_t(leadS * kRate);
        std::vector<size_t> said; // which command, in order
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < m_commands.size(); ++i)
                said.push_back(i);
        size_t length = lead; // the background is heard alone first, as in a game under way
        for (const size_t i : said)
            length += m_commands[i].size() + gap;
        std::vector<double> mix = snrDb > 0.0 ? babble(length) : std::vector<double>(length, 0.0);
        const double background = snrDb > 0.0 ? rms(clipped(mix)) : 3000.0;
        std::vector<Placed> placed;
        size_t at = lead;
        for (const size_t i : said) {
            const double gain = snrDb > 0.0 ? background * std::pow(10.0, snrDb / 20.0) / rms(m_commands[i]) : 1.0;
            addInto(mix, m_commands[i], at, gain);
            placed.push_back({int64_t(at + speechEnd(m_commands[i])), int(i)});
            at += m_commands[i].size() + gap;
        }
        const auto selected = selections(clipped(mix));
        QStringList heard;
        for (const auto &[end, phrase] : selected)
            heard.append(QStringLiteral("%1 at %2 s").arg(kPhrases.at(phrase)).arg(double(end) / kRate, 0, 'f', 2));
        QVERIFY2(selected.size() == placed.size(), qPrintable(heard.join(", ")));
        for (size_t i = 0; i < placed.size(); ++i) {
            QVERIFY2(selected[i].second == placed[i].phrase, qPrintable(heard.join(", ")));
            const int64_t after = selected[i].first - placed[i].end;
            QVERIFY2(after >= 0 && after < kRate, qPrintable(heard.join(", ")));
        }
    }

    // Reading on without a pause: every utterance is decided, none selects a
    // phrase, and those longer than any phrase are not searched at all.
    void longSpeechIsNotSearched()
    {
        QCOMPARE(m_decoder.setPhrases(kPhrases), QString());
        std::vector<UtteranceResult> results;
        for (size_t i = 0; i < m_reading.size(); i += 320)
            for (const UtteranceResult &r :
                 m_decoder.feed(m_reading.data() + i, std::min<size_t>(320, m_reading.size() - i)))
                results.push_back(r);
        for (const UtteranceResult &r : m_decoder.finish())
            results.push_back(r);
        QVERIFY(!results.empty());
        int unsearched = 0;
        for (const UtteranceResult &r : results) {
            QCOMPARE(r.phrase, -1);
            if (r.frames > 500) {
                QVERIFY2(r.heard.isEmpty() && r.candidate < 0 && r.plainCandidate < 0, qPrintable(r.heard));
                ++unsearched;
            }
        }
        QVERIFY2(unsearched > 0, "no utterance of the reading was longer than any phrase");
    }

    // The speaker's own level against a background the front end hears as
    // speech throughout: a voice well above it starts and ends speech, one
    // within the background's own swings does not.
    void speakerLevelOverSteadyNoise_data()
    {
        QTest::addColumn<bool>("voice"); // else a louder stretch of the same noise
        QTest::addColumn<double>("aboveDb");
        QTest::addColumn<bool>("speaks");
        QTest::newRow("voice 15 dB above") << true << 15.0 << true;
        QTest::newRow("voice 12 dB above") << true << 12.0 << true;
        QTest::newRow("noise 4 dB louder") << false << 4.0 << false;
    }
    void speakerLevelOverSteadyNoise()
    {
        QFETCH(bool, voice);
        QFETCH(double, aboveDb);
        QFETCH(bool, speaks);
        const std::vector<int16_t> noise = read(m_speech.sox("noise", {"synth", "8", "pinknoise", "vol", "0.05"}));
        const std::vector<int16_t> louder(noise.begin(), noise.begin() + kRate);
        const std::vector<int16_t> &sound = voice ? m_commands[0] : louder;
        std::vector<double> mix(noise.begin(), noise.end());
        const size_t at = size_t(5 * kRate);
        // Louder by aboveDb over the background: a voice added on top, a noise in its place.
        if (!voice)
            std::fill(mix.begin() + ptrdiff_t(at), mix.begin() + ptrdiff_t(at + sound.size()), 0.0);
        addInto(mix, sound, at, rms(noise) * std::pow(10.0, aboveDb / 20.0) / rms(sound));
        const std::vector<int16_t> s = clipped(mix);
        SpeakerLevel level;
        bool busyBefore = false, spokeDuring = false, spokeBefore = false, stillAfter = false;
        for (size_t i = 0; i < s.size(); i += 320) {
            level.feed(s.data() + i, std::min<size_t>(320, s.size() - i), true);
            if (i + 320 == at)
                busyBefore = level.busy();
            if (i < at)
                spokeBefore |= level.speaking();
            else if (i < at + sound.size())
                spokeDuring |= level.speaking();
            else if (i > at + sound.size() + size_t(kRate) / 2)
                stillAfter |= level.speaking();
        }
        QVERIFY2(busyBefore, "5 s the front end heard as speech did not make the background busy");
        QVERIFY(!spokeBefore);
        QCOMPARE(spokeDuring, speaks);
        QVERIFY2(!stillAfter, "the speaker's speech did not end half a second after the voice");
    }

    // In a quiet room the front end hears speech only now and then: the
    // background is never busy, and the front end's detector stays in charge.
    void quietRoomIsNeverBusy()
    {
        SpeakerLevel level;
        const std::vector<int16_t> &voice = m_commands[1];
        bool busy = false;
        for (int round = 0; round < 6; ++round) {
            std::vector<int16_t> s(size_t(3 * kRate), 0);
            std::copy(voice.begin(), voice.end(), s.begin());
            for (size_t i = 0; i < s.size(); i += 320) {
                level.feed(s.data() + i, 320, i < voice.size() + 3200);
                busy |= level.busy();
            }
        }
        QVERIFY(!busy);
    }
};

QTEST_GUILESS_MAIN(BusyBackgroundTest)
#include "test_busy_background.moc"
