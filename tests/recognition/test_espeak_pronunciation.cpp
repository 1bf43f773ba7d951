// espeak-ng's pronunciations for words the dictionary lacks: its phonemes in
// the model's phones.

#include "recognition/pronunciation/EspeakPronunciation.h"

#include <QTest>

// Checks espeak-ng's pronunciations at two depths: its printed mnemonics turned into the model's
// phones, and the whole way from a written word to phones. Qt Test fills the table from the _data
// slot first, then runs the slot of the same name once for each row. The expected strings hold
// phones parted by single spaces, with stress marks dropped and no sign of a word boundary.
class TestEspeakPronunciation : public QObject {
    Q_OBJECT
private slots:
    void mapsEspeakMnemonics_data()
    {
        QTest::addColumn<QString>("mnemonics");
        QTest::addColumn<QString>("phones");
        // What espeak-ng -x -v en-us prints for these words.
        QTest::newRow("medkit") << "m'EdkIt"
                                << "M EH D K IH T";
        QTest::newRow("zerg") << "z'3:g"
                              << "Z ER G";
        QTest::newRow("reload") << "rI#l'oUd"
                                << "R IH L OW D";
        QTest::newRow("computer") << "k@mpj'u:t#3"
                                  << "K AH M P Y UW T ER";
        QTest::newRow("shields up") << "S'i:ldz ,Vp"
                                    << "SH IY L D Z AH P";
        QTest::newRow("church judge") << "tS'3:tS dZ'VdZ"
                                      << "CH ER CH JH AH JH";
        // The r-coloured vowels: "i@" alone is two vowels, with an r after it one.
        QTest::newRow("idea") << "aId'i@"
                              << "AY D IY AH";
        // Followed by 3 or r, i@ becomes IH R: n'i@3 gives N IH R, where the bare i@ of "idea"
        // gives IY AH.
        QTest::newRow("near") << "n'i@3"
                              << "N IH R";
        QTest::newRow("hero") << "h'i@roU"
                              << "HH IH R OW";
        // 3r gives ER alone, with no further R, and the hyphen gives no phone.
        QTest::newRow("festering") << "f'Est3r-IN"
                                   << "F EH S T ER IH NG";
    }
    void mapsEspeakMnemonics()
    {
        QFETCH(QString, mnemonics);
        QFETCH(QString, phones);
        QCOMPARE(mapEspeakPhonemes(mnemonics), phones);
    }

    void generatesPronunciationsThroughEspeak()
    {
        QCOMPARE(espeakPronunciation("medkit"), QString("M EH D K IH T"));
        QCOMPARE(espeakPronunciation("zerg"), QString("Z ER G"));
        QCOMPARE(espeakPronunciation("2"), QString("T UW"));
    }
};

QTEST_GUILESS_MAIN(TestEspeakPronunciation)
#include "test_espeak_pronunciation.moc"
