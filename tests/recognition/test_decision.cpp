// The decision that takes an utterance's phrase as said, on speech made here
// by espeak-ng and heard through the decoder's own path: accented voices are
// taken; a one-word change and a PCS followed by words that are no command
// are refused; a command's words without its PCS are refused and told as
// such; a phrase that barely leads another is refused; the sensitivity steps
// take more the lower they go; over loud noise a long command is taken and
// one-word changes are not.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

const QStringList kFlight{"autopilot on", "landing gear down", "landing gear up", "flaps down",
                          "eject",        "deploy sentry",     "jetpack",         "open map"};
const QStringList kMedia{"play music",   "pause",       "next song",      "previous song",  "shuffle on",
                         "shuffle off",  "go back",     "show lyrics",    "like this song", "play the radio",
                         "add to queue", "full screen", "change speaker", "louder",         "quieter"};
const QStringList kSoldier{"okay soldier fire", "okay soldier reload", "okay soldier take cover",
                           "okay soldier hold position", "okay soldier grenade"};

// Every utterance a decoder holding phrases with settings decides while
// samples are heard, with a pause before and after.
std::vector<UtteranceResult> heard(const QStringList &phrases, const std::vector<int16_t> &samples,
                                   const DecoderSettings &settings)
{
    SpeechDecoder decoder;
    std::vector<UtteranceResult> out;
    if (!decoder.load(settings).isEmpty() || !decoder.setPhrases(phrases).isEmpty())
        return out;
    const std::vector<int16_t> pause(16000, 0);
    for (const std::vector<int16_t> *part : {&pause, &samples, &pause})
        for (const UtteranceResult &r : decoder.feed(part->data(), part->size()))
            out.push_back(r);
    for (const UtteranceResult &r : decoder.finish())
        out.push_back(r);
    return out;
}

// The same for a file, at a sensitivity step (0: the calibrated one).
std::vector<UtteranceResult> heard(const QStringList &phrases, const QString &file, int step = 0)
{
    DecoderSettings settings;
    settings.sensitivity = step;
    const AudioFileResult audio = readAudioFile(file);
    if (!audio.error.isEmpty())
        return {};
    return heard(phrases, audio.samples, settings);
}

double rms(const std::vector<int16_t> &samples)
{
    double sum = 0;
    for (int16_t v : samples)
        sum += double(v) * v;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// Speech with margin samples of noise before and after it and the noise
// under it at snrDb below the speech; empty when a file cannot be read or the
// noise is too short.
std::vector<int16_t> overNoise(const QString &speechFile, const AudioFileResult &noise, double snrDb, size_t margin)
{
    const AudioFileResult speech = readAudioFile(speechFile);
    const size_t length = speech.samples.size() + 2 * margin;
    if (!speech.error.isEmpty() || !noise.error.isEmpty() || noise.samples.size() < length || rms(noise.samples) <= 0)
        return {};
    const double gain = rms(speech.samples) / rms(noise.samples) / std::pow(10.0, snrDb / 20.0);
    std::vector<int16_t> out(length);
    for (size_t i = 0; i < length; ++i) {
        const double v = noise.samples[i] * gain +
                         (i >= margin && i - margin < speech.samples.size() ? double(speech.samples[i - margin]) : 0.0);
        out[i] = int16_t(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

QStringList selected(const QStringList &phrases, const std::vector<UtteranceResult> &results)
{
    QStringList out;
    for (const UtteranceResult &r : results)
        if (r.phrase >= 0)
            out.append(phrases.value(r.phrase));
    return out;
}

} // namespace

class TestDecision : public QObject {
    Q_OBJECT
private:
    SpeechFixture m_fixture;

private slots:
    void initTestCase() { QVERIFY(m_fixture.isValid()); }

    void spokenDecisions_data()
    {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("voice");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("a plain voice") << kFlight << "landing gear down" << QStringList{"-v", "en-us"}
                                       << QStringList{"landing gear down"};
        QTest::newRow("an accented voice (Scottish)")
            << kFlight << "landing gear down" << QStringList{"-v", "en-gb-scotland", "-s", "150"}
            << QStringList{"landing gear down"};
        QTest::newRow("an accented voice (received pronunciation)")
            << kFlight << "flaps down" << QStringList{"-v", "en-gb-x-rp+f2", "-s", "150"} << QStringList{"flaps down"};
        QTest::newRow("an accented voice (Caribbean)")
            << kFlight << "deploy sentry" << QStringList{"-v", "en-029+f4", "-s", "165"}
            << QStringList{"deploy sentry"};
        QTest::newRow("an accented voice with a PCS (New York)")
            << kSoldier << "okay soldier take cover" << QStringList{"-v", "en-us-nyc", "-s", "150"}
            << QStringList{"okay soldier take cover"};
        QTest::newRow("one word changed: jet lag for jetpack")
            << kFlight << "jet lag" << QStringList{"-v", "en-gb+m3"} << QStringList{};
        QTest::newRow("the PCS and words that are no command")
            << kSoldier << "okay soldier open the door" << QStringList{"-v", "en-us"} << QStringList{};
        QTest::newRow("the PCS and a sentence")
            << kSoldier << "okay soldier, what time is it" << QStringList{"-v", "en-gb+m3"} << QStringList{};
        QTest::newRow("a command's word without its PCS")
            << kSoldier << "reload" << QStringList{"-v", "en-us"} << QStringList{};
    }
    void spokenDecisions()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QString, text);
        QFETCH(QStringList, voice);
        QFETCH(QStringList, selected);
        const QString file = m_fixture.speak(QTest::currentDataTag(), text, voice);
        const std::vector<UtteranceResult> results = heard(phrases, file);
        QVERIFY2(!results.empty(), "nothing was heard");
        QCOMPARE(::selected(phrases, results), selected);
    }

    // Refused, a command's words heard without the PCS are told as such (and
    // which phrase they are), so that the user learns to say the PCS; the PCS
    // before words that are no command is not.
    void withoutThePcs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("voice");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("the word alone") << "reload" << QStringList{"-v", "en-us"} << "okay soldier reload";
        QTest::newRow("two words alone") << "take cover" << QStringList{"-v", "en-gb+m3"} << "okay soldier take cover";
        QTest::newRow("the PCS and words that are no command")
            << "okay soldier open the door" << QStringList{"-v", "en-us"} << "";
    }
    void withoutThePcs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, voice);
        QFETCH(QString, phrase);
        const std::vector<UtteranceResult> results =
            heard(kSoldier, m_fixture.speak(QString("pcs ") + QTest::currentDataTag(), text, voice));
        QVERIFY2(!results.empty(), "nothing was heard");
        const UtteranceResult &r = results.back();
        QCOMPARE(r.phrase, -1);
        QCOMPARE(r.withoutPcs, !phrase.isEmpty());
        QCOMPARE(r.pcsWords, 2);
        if (!phrase.isEmpty())
            QCOMPARE(kSoldier.value(r.barePhrase), phrase);
    }

    // A step for fewer false commands takes no more than a step for fewer
    // misses; a clear command is taken at the calibrated step and below; the
    // step of fewest false commands refuses a one-word change ("autopilot
    // off" for "autopilot on") that the calibrated step takes.
    void sensitivityStepsAreOrdered()
    {
        const QStringList files{
            m_fixture.speak("steps-right", "landing gear up", {"-v", "en-gb-x-gbcwmd"}),
            m_fixture.speak("steps-near", "landing gear out"),
            m_fixture.speak("steps-near2", "autopilot off", {"-v", "en-us+f3"}),
            m_fixture.speak("steps-sentence", "open the window please", {"-v", "en-gb+m3"}),
        };
        int takenBefore = -1;
        for (int step = kSensitivitySteps; step >= 1; --step) {
            int taken = 0;
            for (const QString &file : files)
                taken += int(::selected(kFlight, heard(kFlight, file, step)).size());
            QVERIFY2(taken >= takenBefore, qPrintable(QStringLiteral("step %1 takes fewer").arg(step)));
            takenBefore = taken;
        }
        for (int step = 1; step <= kCalibratedSensitivity; ++step)
            QCOMPARE(::selected(kFlight, heard(kFlight, files[0], step)), QStringList{"landing gear up"});
        QCOMPARE(::selected(kFlight, heard(kFlight, files[0], 0)), QStringList{"landing gear up"});
        const QString oneWord = m_fixture.speak("steps-one-word", "autopilot off");
        QCOMPARE(::selected(kFlight, heard(kFlight, oneWord, kSensitivitySteps)), QStringList{});
    }

    // A phrase is taken only when it leads every other phrase on the same
    // frames: where the plain grammar's best barely beats another phrase,
    // either could have been said ("go back" by this voice: "show lyrics",
    // typed without the check). A command with a near twin in the list is
    // still taken where it leads clearly.
    void closeRival_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("voice");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("go back, heard as show lyrics")
            << "go back" << QStringList{"-v", "en-us+f3", "-s", "140"} << QStringList{};
        QTest::newRow("shuffle on, beside shuffle off")
            << "shuffle on" << QStringList{"-v", "en-us+f3", "-s", "140"} << QStringList{"shuffle on"};
        QTest::newRow("shuffle off, beside shuffle on")
            << "shuffle off" << QStringList{"-v", "en-gb-x-gbcwmd+m4", "-s", "165"} << QStringList{"shuffle off"};
    }
    void closeRival()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, voice);
        QFETCH(QStringList, selected);
        const AudioFileResult audio =
            readAudioFile(m_fixture.speak(QString("rival ") + QTest::currentDataTag(), text, voice));
        QVERIFY2(audio.error.isEmpty(), qPrintable(audio.error));
        const std::vector<UtteranceResult> results = heard(kMedia, audio.samples, DecoderSettings{});
        QVERIFY2(!results.empty(), "nothing was heard");
        DecoderSettings unchecked;
        unchecked.runnerUpFloor = -1.0;
        const QStringList without = ::selected(kMedia, heard(kMedia, audio.samples, unchecked));
        QCOMPARE(::selected(kMedia, results), selected);
        if (selected.isEmpty()) {
            QCOMPARE(without.size(), 1);
            QVERIFY(without.front() != text);
        }
    }

    // Over loud pink noise (5 dB below the speech) a command long enough to
    // tell from the others is taken although it fits the phone loop less well
    // than a clear one may: the same utterance is refused when such phrases
    // are held to the floor of short ones. One-word changes over the same
    // noise are still refused: each word has to pass on its own.
    void overLoudNoise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("voice");
        QTest::addColumn<QStringList>("selected");
        const QStringList midlands{"-v", "en-gb-x-gbcwmd+m4", "-s", "165"};
        QTest::newRow("a long command") << "landing gear down" << midlands << QStringList{"landing gear down"};
        QTest::newRow("one word changed: landing gear out") << "landing gear out" << midlands << QStringList{};
        QTest::newRow("one word changed: autopilot off") << "autopilot off" << midlands << QStringList{};
        QTest::newRow("one word changed: deploy century") << "deploy century" << midlands << QStringList{};
    }
    void overLoudNoise()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, voice);
        QFETCH(QStringList, selected);
        const AudioFileResult noise = readAudioFile(m_fixture.sox("loud pink", {"synth", "8", "pinknoise"}));
        const std::vector<int16_t> samples =
            overNoise(m_fixture.speak(QString("loud ") + QTest::currentDataTag(), text, voice), noise, 5.0, 8000);
        QVERIFY2(!samples.empty(), "no speech over the noise");
        const std::vector<UtteranceResult> results = heard(kFlight, samples, DecoderSettings{});
        QVERIFY2(!results.empty(), "nothing was heard");
        QCOMPARE(::selected(kFlight, results), selected);
        if (!selected.isEmpty()) {
            DecoderSettings shortFloor;
            shortFloor.longPhrasePlainFloor = 1.0;
            QCOMPARE(::selected(kFlight, heard(kFlight, samples, shortFloor)), QStringList{});
        }
    }
};

QTEST_GUILESS_MAIN(TestDecision)
#include "test_decision.moc"
