// The text side of recognition: how phrases become grammar words, and how a
// hypothesis becomes the words that were spoken.

#include "recognition/engine/PhraseText.h"

#include <QTest>

// Checks the two text conversions around the decoder: a phrase as the user wrote it becomes a list
// of lower-case words, and a hypothesis loses its garbage phones to leave the words spoken. Both
// are plain functions of their input, so the tables of rows need no model or audio.
class TestPhraseText : public QObject {
    Q_OBJECT
private slots:
    void grammarWords_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "computer reload" << QStringList{"computer", "reload"};
        QTest::newRow("case is folded") << "Computer RELOAD" << QStringList{"computer", "reload"};
        QTest::newRow("punctuation separates") << "Computer, shields-up!" << QStringList{"computer", "shields", "up"};
        QTest::newRow("runs of spaces") << "  quick   save " << QStringList{"quick", "save"};
        QTest::newRow("apostrophe inside a word stays") << "don't stop" << QStringList{"don't", "stop"};
        // An apostrophe counts as part of a word only between letters, so "don't" keeps its own
        // and these two fall away.
        QTest::newRow("quotes around a word go") << "'fire'" << QStringList{"fire"};
        QTest::newRow("digits are words") << "weapon 2" << QStringList{"weapon", "2"};
        // A phrase without letters or digits gives an empty list, not a list with an empty word.
        QTest::newRow("nothing to say") << "?!..." << QStringList{};
    }
    void grammarWords()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, words);
        // The :: is needed: inside the class the plain name means this test slot, which hides the
        // function under test.
        QCOMPARE(::grammarWords(phrase), words);
    }

    void spokenWords_data()
    {
        QTest::addColumn<QString>("hypothesis");
        QTest::addColumn<QString>("words");
        QTest::newRow("a phrase") << "computer reload"
                                  << "computer reload";
        // Tokens starting with gbg_ are dropped and the remaining words are joined by single
        // spaces, leaving no gap where the garbage stood.
        QTest::newRow("garbage phones between words") << "computer gbg_r gbg_iy lode"
                                                      << "computer lode";
        QTest::newRow("only garbage") << "gbg_ah gbg_k"
                                      << "";
        QTest::newRow("apostrophes stay") << "don't gbg_t stop"
                                          << "don't stop";
    }
    void spokenWords()
    {
        QFETCH(QString, hypothesis);
        QFETCH(QString, words);
        QCOMPARE(::spokenWords(hypothesis), words);
    }
};

QTEST_GUILESS_MAIN(TestPhraseText)
#include "test_phrase_text.moc"
