// Which phrase an utterance's scores select: the garbage grammar's phrase when
// it scores well enough, else the plain grammar's when it passes every check;
// either way only when each of its words holds against the phone loop on its
// own frames, and the plain grammar's phrase only when it leads the best other
// phrase.

#include "recognition/engine/SpeechDecoder.h"

#include <QTest>

namespace {

// A short command that the garbage grammar lost but the plain grammar found,
// passing every check by a margin.
UtteranceResult verifiedPlainPhrase()
{
    UtteranceResult r;
    r.candidate = -1;
    r.ratio = -25.0;
    r.frames = 80;
    r.plainCandidate = 3;
    r.plainRatio = -5.0;
    r.wordFrames = 48; // 12 frames per phone
    r.phones = 4;
    r.loopFrames = 52;
    r.voicedFrames = 20;
    r.plainWords = {{24, 2, -4.0}, {24, 2, -6.0}};
    r.candidateWords = r.plainWords;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(UtteranceResult)

class TestAcceptedPhrase : public QObject {
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<UtteranceResult>("result");
        QTest::addColumn<int>("phrase");
        const DecoderSettings s;
        const UtteranceResult base = verifiedPlainPhrase();
        QTest::newRow("verified plain phrase") << base << 3;

        UtteranceResult garbage = base;
        garbage.candidate = 5;
        garbage.ratio = s.ratioFloor + 1;
        QTest::newRow("garbage grammar's phrase scores well") << garbage << 5;
        garbage.ratio = s.ratioFloor - 1;
        QTest::newRow("garbage grammar's phrase scores badly: the plain one is checked") << garbage << 3;
        UtteranceResult both = base;
        both.candidate = both.plainCandidate;
        both.ratio = s.ratioFloor + 1;
        QTest::newRow("both grammars found the phrase") << both << both.candidate;
        both.plainRatio = s.candidatePlainFloor - 1;
        QTest::newRow("both found it, the plain grammar's score far below the phone loop (loud noise)") << both << -1;

        UtteranceResult r = base;
        r.voicedFrames = s.minVoicedFrames - 1;
        QTest::newRow("no voice") << r << -1;
        r = garbage;
        r.ratio = s.ratioFloor + 1;
        r.voicedFrames = 0;
        QTest::newRow("no voice, even for the garbage grammar's phrase") << r << -1;
        r = base;
        r.plainRatio = s.verifyFloor - 1;
        QTest::newRow("plain phrase scores below the floor") << r << -1;
        r = base;
        r.loopFrames = r.wordFrames + s.maxUncoveredFrames + 1;
        QTest::newRow("more speech than the phrase's words") << r << -1;
        r = base;
        r.wordFrames = int(r.phones * s.minFramesPerPhone) - 1;
        r.loopFrames = r.wordFrames;
        QTest::newRow("words too short for their phones") << r << -1;
        r = base;
        r.wordFrames = int(r.phones * s.maxFramesPerPhone) + 1;
        r.loopFrames = r.wordFrames;
        r.frames = r.wordFrames + 10;
        QTest::newRow("words too long for their phones") << r << -1;
        r = base;
        r.frames = r.wordFrames + s.maxOutsideFrames + 1;
        QTest::newRow("a long utterance around a short phrase") << r << -1;
        r = base;
        r.loopFrames = 5;
        r.wordFrames = 5;
        r.phones = 1;
        QTest::newRow("the phone loop heard no speech") << r << -1;
        r = base;
        r.plainCandidate = -1;
        QTest::newRow("no phrase at all") << r << -1;

        // One word far below the phone loop, the other well above it: the
        // phrase's mean passes, the word does not.
        r = base;
        r.plainWords = {{24, 2, s.wordFloor + 30}, {24, 2, s.wordFloor - 1}};
        QTest::newRow("one word of the plain phrase fails") << r << -1;
        r = garbage;
        r.ratio = s.ratioFloor + 1;
        r.candidateWords = {{24, 2, s.wordFloor - 1}, {24, 2, s.wordFloor + 30}};
        QTest::newRow("one word of the garbage grammar's phrase fails: the plain one is checked") << r << 3;
        r.plainWords = r.candidateWords;
        QTest::newRow("one word fails in both") << r << -1;
        r = base;
        r.plainWords[0].frames = int(r.plainWords[0].phones * s.minWordFramesPerPhone) - 1;
        QTest::newRow("a word squeezed into too few frames (a PCS not said)") << r << -1;
        r = base;
        r.plainWords = {{10, 2, s.wordFloor - 10}, {38, 2, -4.0}};
        QTest::newRow("a short word below the floor, within the short words' floor") << r << 3;
        r.plainWords = {{10, 2, 2 * s.wordFloor}, {38, 2, -4.0}};
        QTest::newRow("a short word below the short words' floor") << r << -1;
        r = base;
        r.plainWords.clear();
        QTest::newRow("no word scores") << r << -1;

        // The plain grammar's phrase, taken, must lead the best other phrase.
        r = base;
        r.runnerUp = 7;
        r.runnerMargin = s.runnerUpFloor + 0.5;
        QTest::newRow("the phrase leads the runner-up") << r << 3;
        r.runnerMargin = s.runnerUpFloor - 0.5;
        QTest::newRow("the runner-up close behind") << r << -1;
        r = both;
        r.plainRatio = -5.0;
        r.runnerMargin = s.runnerUpFloor - 0.5;
        QTest::newRow("both grammars found it, the runner-up close behind") << r << -1;
        r = garbage;
        r.ratio = s.ratioFloor + 1;
        r.runnerMargin = s.runnerUpFloor - 0.5;
        QTest::newRow("the garbage grammar's phrase, not the plain one: no runner-up check") << r << 5;
    }
    void checks()
    {
        QFETCH(UtteranceResult, result);
        QFETCH(int, phrase);
        QCOMPARE(acceptedPhrase(result, DecoderSettings{}), phrase);
    }

    // The runner-up's floor moves with the sensitivity step, and off is off.
    void runnerUpFloorMovesWithTheStep()
    {
        DecoderSettings s;
        UtteranceResult r = verifiedPlainPhrase();
        r.runnerUp = 7;
        r.runnerMargin = s.runnerUpFloor + 0.1;
        s.sensitivity = kSensitivitySteps;
        QCOMPARE(acceptedPhrase(r, s), -1);
        r.runnerMargin = s.runnerUpFloor - 0.1;
        s.sensitivity = 1;
        QCOMPARE(acceptedPhrase(r, s), 3);
        s.sensitivity = 0;
        QCOMPARE(acceptedPhrase(r, s), -1);
        s.runnerUpFloor = -1.0;
        r.runnerMargin = -5.0;
        QCOMPARE(acceptedPhrase(r, s), 3);
    }

    // A word's score is its own acoustic score against the phone loop's over
    // the same frames, phone segments that straddle a word boundary shared out.
    void wordScoresAgainstTheLoop()
    {
        SearchResult phrase;
        phrase.segments = {{"<sil>", 0, 9, -500}, {"lights", 10, 39, -3000}, {"on", 40, 59, -4000}};
        SearchResult loop;
        loop.segments = {
            {"<sil>", 0, 9, -500}, {"gbg_l", 10, 29, -1900}, {"gbg_ay", 30, 49, -2000}, {"gbg_f", 50, 59, -900}};
        const std::vector<WordScore> words = wordScores(phrase, loop, {4, 2});
        QCOMPARE(words.size(), size_t(2));
        QCOMPARE(words[0].frames, 30);
        QCOMPARE(words[0].phones, 4);
        // lights: -3000 against -1900 - 1000 (half of gbg_ay), over 30 frames.
        QCOMPARE(words[0].ratio, (-3000.0 + 2900.0) / 30);
        // on: -4000 against -1000 - 900, over 20 frames.
        QCOMPARE(words[1].ratio, (-4000.0 + 1900.0) / 20);
    }
};

QTEST_GUILESS_MAIN(TestAcceptedPhrase)
#include "test_accepted_phrase.moc"
