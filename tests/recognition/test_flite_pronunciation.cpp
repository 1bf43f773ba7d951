// flite's pronunciations for words the dictionary lacks (the generator of the
// Windows build): its phones in the model's notation, numbers and letter runs
// read the way flite reads them, and nothing for what it cannot spell.

#include "recognition/model/ModelFolder.h"
#include "recognition/pronunciation/FlitePronunciation.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// The phones the model's dictionary uses: the ones the acoustic model knows.
QSet<QString> modelPhones()
{
    QSet<QString> phones;
    QFile f(QDir(defaultModelDirectory()).filePath("cmudict-en-us.dict"));
    // A dictionary that cannot be opened gives an empty set, which the caller takes as "not
    // installed" and skips on.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return phones;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split(' ');
        // Field 0 is the word itself, so the phones start at 1.
        for (qsizetype i = 1; i < fields.size(); ++i)
            phones.insert(QString::fromLatin1(fields[i]));
    }
    return phones;
}

} // namespace

// Tests flite at three depths: the mapping of phones given by hand, whole words through lexicon
// and rules, and the rules without the lexicon. Words that must be refused are tried both with and
// without the lexicon.
class TestFlitePronunciation : public QObject {
    Q_OBJECT
private slots:
    void mapsFlitePhones_data()
    {
        QTest::addColumn<QStringList>("flite");
        QTest::addColumn<QString>("phones");
        QTest::newRow("stress goes") << QStringList{"m", "eh1", "d", "k", "ih0", "t"} << "M EH D K IH T";
        QTest::newRow("reduced vowel") << QStringList{"t", "er1", "ax0", "t"} << "T ER AH T";
        QTest::newRow("pauses go") << QStringList{"pau", "g", "ow1", "pau"} << "G OW";
        // What becomes of er depends on both neighbours. Here it stands between the short ih and
        // another vowel, so ih stays and er turns into R.
        QTest::newRow("er after a short vowel is its r") << QStringList{"k", "ih1", "er0", "iy0"} << "K IH R IY";
        // The same ih er before a consonant melts into one vowel: ih is dropped and ER stays,
        // giving Z ER G and not Z IH R G.
        QTest::newRow("er before a consonant is the vowel") << QStringList{"z", "ih1", "er1", "g"} << "Z ER G";
        QTest::newRow("er after a long vowel stays") << QStringList{"p", "l", "ey1", "er0"} << "P L EY ER";
    }
    void mapsFlitePhones()
    {
        QFETCH(QStringList, flite);
        QFETCH(QString, phones);
        QCOMPARE(mapFlitePhones(flite), phones);
    }

    void pronouncesMissingWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phones");
        QTest::newRow("medkit") << "medkit"
                                << "M EH D K IH T";
        QTest::newRow("zerg") << "zerg"
                              << "Z ER G";
        QTest::newRow("jetpack") << "jetpack"
                                 << "JH EH T P AE K";
        QTest::newRow("flashbang") << "flashbang"
                                   << "F L AE SH B AE NG";
        QTest::newRow("minimap") << "minimap"
                                 << "M IH N IH M AH P";
        QTest::newRow("apostrophe") << "zerg's"
                                    << "Z ER G Z";
        QTest::newRow("accent") << "café"
                                << "K AH F EY";
        QTest::newRow("digit") << "2"
                               << "T UW";
        // Read as a plain number, not as a year: one thousand nine hundred ninety nine, without an
        // "and".
        QTest::newRow("number") << "1999"
                                << "W AH N TH AW Z AH N D N AY N HH AH N D R AH D N AY N T IY N AY N";
        QTest::newRow("leading zero, digit by digit") << "007"
                                                      << "Z IH R OW Z IH R OW S EH V AH N";
        QTest::newRow("letters and a digit") << "mp5"
                                             << "EH M P IY F AY V";
        // With no vowel to say it by, the word is read as its letter names, H then Q.
        QTest::newRow("unpronounceable, spelled") << "hq"
                                                  << "EY CH K Y UW";
        // Words flite's lexicon holds, where its rules go wrong.
        QTest::newRow("lexicon: of") << "of"
                                     << "AH V";
        QTest::newRow("lexicon: dungeon") << "dungeon"
                                          << "D AH N JH AH N";
    }
    void pronouncesMissingWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, phones);
        // The pronunciation is compared before the dictionary is looked at, so this check holds
        // even where the model is missing; the skip below gives up only the check of the phones.
        QCOMPARE(flitePronunciation(word), phones);
        const QSet<QString> known = modelPhones();
        if (known.isEmpty())
            QSKIP("the model's dictionary is not installed");
        // A phone outside the dictionary's set would be one the acoustic model has no sound for;
        // the failure message names it.
        for (const QString &phone : phones.split(' '))
            QVERIFY2(known.contains(phone), qPrintable(phone));
    }

    // "dungeon" shows the difference: the rules lose the vowel before the last N, which the
    // lexicon's D AH N JH AH N keeps. "medkit" comes out the same either way.
    void rulesAloneLeaveOutTheLexicon()
    {
        QCOMPARE(fliteRulePronunciation("dungeon"), QString("D AH N JH N"));
        QCOMPARE(fliteRulePronunciation("medkit"), QString("M EH D K IH T"));
    }

    void nothingForWhatItCannotSpell_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << "";
        QTest::newRow("Greek") << QString::fromUtf8("δέλτα");
        // One foreign letter refuses the whole word; it is not read as "zerg" with the last letter
        // left out.
        QTest::newRow("Latin and Cyrillic") << QString::fromUtf8("zergд");
        // Unicode counts this character as a digit too, but only digits such as the "2" above are
        // read out.
        QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("٣");
    }
    void nothingForWhatItCannotSpell()
    {
        QFETCH(QString, word);
        // QString compares null and empty as equal, so either one passes as "nothing".
        QCOMPARE(flitePronunciation(word), QString());
        QCOMPARE(fliteRulePronunciation(word), QString());
    }
};

QTEST_GUILESS_MAIN(TestFlitePronunciation)
#include "test_flite_pronunciation.moc"
