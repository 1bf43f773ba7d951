// Which phrase an utterance's scores select: the garbage grammar's phrase when
// it scores well enough, else the plain grammar's when it passes every check.

#include "recognition/SpeechDecoder.h"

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
    }
    void checks()
    {
        QFETCH(UtteranceResult, result);
        QFETCH(int, phrase);
        QCOMPARE(acceptedPhrase(result, DecoderSettings{}), phrase);
    }
};

QTEST_GUILESS_MAIN(TestAcceptedPhrase)
#include "test_accepted_phrase.moc"
