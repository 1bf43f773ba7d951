// Speech heard through the recogniser's own decoding path, fed from files the
// way the microphone feeds it: espeak-ng speech for a game profile's phrases,
// ordinary sentences and noises, and Debian's human test recordings.

#include "SpeechFixture.h"
#include "recognition/SpeechListBox.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kTestData = QStringLiteral("/usr/share/pocketsphinx/test/data");

// A profile with the PCS "computer", words with capitals and punctuation, and
// words the dictionary lacks ("medkit", "zerg").
const QStringList kProfile{
    "computer reload", "computer fire", "computer medkit", "Computer, Shields Up!", "jump", "grenade",
    "inventory",       "zerg",          "quick save"};

const QStringList kCards{"ten of clubs",
                         "four queen of clubs",
                         "seven of clubs",
                         "five five",
                         "eight of spades four of clubs seven of hearts",
                         "go forward ten meters"};

} // namespace

class TestRecognitionFiles : public QObject {
    Q_OBJECT
private:
    SpeechFixture m_fixture;
    SpeechListBox *m_box = nullptr;

    // Listens to file with phrases held; returns every selection made while it played.
    QStringList hear(const QStringList &phrases, const QString &file)
    {
        m_box->setListening(false);
        m_box->clearPhrases();
        for (const QString &p : phrases)
            m_box->addPhrase(p);
        m_box->setAudioFile(file);
        QStringList selected;
        const auto conn = connect(m_box, &QListWidget::itemSelectionChanged, this, [&] {
            if (!m_box->selectedPhrase().isEmpty())
                selected.append(m_box->selectedPhrase());
        });
        QSignalSpy finished(m_box, &SpeechListBox::audioFinished);
        QSignalSpy failed(m_box, &SpeechListBox::listeningFailed);
        m_box->setListening(true);
        if (!finished.wait(60000))
            qWarning() << "no end of audio" << failed;
        disconnect(conn);
        m_box->setListening(false);
        return selected;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        m_box = new SpeechListBox;
    }
    void cleanupTestCase() { delete m_box; }

    void profilePhrasesAreRecognised_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("PCS and word") << "computer reload"
                                      << "computer reload";
        QTest::newRow("PCS and a word missing from the dictionary") << "computer medkit"
                                                                    << "computer medkit";
        QTest::newRow("capitals and punctuation in the phrase") << "computer shields up"
                                                                << "Computer, Shields Up!";
        QTest::newRow("single word") << "inventory"
                                     << "inventory";
        QTest::newRow("single word missing from the dictionary") << "zerg"
                                                                 << "zerg";
        // Short phrases that the garbage branch explains better than the phrase:
        // they are selected only when verified against the phone loop.
        QTest::newRow("short word the garbage branch takes") << "jump"
                                                             << "jump";
        QTest::newRow("two short words the garbage branch takes") << "quick save"
                                                                  << "quick save";
    }
    void profilePhrasesAreRecognised()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, phrase);
        const QString file = m_fixture.speak(QString(QTest::currentDataTag()).replace(' ', '_'), spoken);
        QCOMPARE(hear(kProfile, file), QStringList{phrase});
        QCOMPARE(m_box->selectedPhrase(), phrase);
    }

    void otherSoundSelectsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("ordinary sentence") << m_fixture.speak("s1", "the weather is lovely today");
        QTest::newRow("another sentence") << m_fixture.speak("s2", "please close the window it is getting cold");
        QTest::newRow("pink noise") << m_fixture.sox("pink", {"synth", "2", "pinknoise", "vol", "0.3"});
        QTest::newRow("music") << m_fixture.sox("music", {"synth", "2", "pluck", "C4", "pluck", "E4", "vol", "0.8"});
        // Bursts of noise: short, loud and nothing like a voice.
        QTest::newRow("a slammed door") << m_fixture.sox("door", {"synth", "0.4", "brownnoise", "fade", "q", "0.005",
                                                                  "0.4", "0.35", "vol", "1.0", "pad", "0", "0.5"});
        QTest::newRow("a cough") << m_fixture.sox(
            "cough", {"synth", "0.25", "brownnoise", "fade", "q", "0.02", "0.25", "0.15", "vol", "0.9", "repeat", "1"});
        QTest::newRow("a human reading a novel")
            << kTestData + "/librivox/sense_and_sensibility_01_austen_64kb-0880.wav";
    }
    void otherSoundSelectsNothing()
    {
        QFETCH(QString, file);
        QCOMPARE(hear(kProfile, file), QStringList{});
    }

    // The words of a phrase are checked one by one: a phrase with one word
    // changed, or a profile's word without its PCS, selects nothing, while
    // the phrase itself still does.
    void oneWordChangesSelectNothing_data()
    {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QStringList>("selected");
        const QStringList home{"lights on", "open the door", "turn on the heating", "computer fire"};
        QTest::newRow("the phrase") << home << "open the door" << QStringList{"open the door"};
        QTest::newRow("its last word changed") << home << "open the window" << QStringList{};
        // The phrase scores well enough as a whole; its last word does not.
        QTest::newRow("a short phrase's last word changed") << home << "lights out" << QStringList{};
        QTest::newRow("a long phrase's last word changed") << home << "turn on the kettle" << QStringList{};
        const QStringList one{"computer fire"};
        QTest::newRow("PCS and the one word") << one << "computer fire" << QStringList{"computer fire"};
        QTest::newRow("the one word without the PCS") << one << "fire" << QStringList{};
        QTest::newRow("the one word without the PCS, another voice") << one << "fire" << QStringList{};
        QTest::newRow("the PCS alone") << one << "computer" << QStringList{};
    }
    void oneWordChangesSelectNothing()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QString, spoken);
        QFETCH(QStringList, selected);
        const QStringList voice = QString(QTest::currentDataTag()).endsWith("another voice")
                                      ? QStringList{"-v", "en-gb+m3", "-s", "175"}
                                      : QStringList{"-v", "en-us"};
        const QString file = m_fixture.speak(QString(QTest::currentDataTag()).replace(' ', '_'), spoken, voice);
        QCOMPARE(hear(phrases, file), selected);
    }

    void humanRecordingsWithTheirOwnPhrases_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("cards 001") << kTestData + "/cards/001.wav" << kCards[0];
        QTest::newRow("cards 002") << kTestData + "/cards/002.wav" << kCards[1];
        QTest::newRow("cards 003") << kTestData + "/cards/003.wav" << kCards[2];
        QTest::newRow("cards 004") << kTestData + "/cards/004.wav" << kCards[3];
        QTest::newRow("cards 005") << kTestData + "/cards/005.wav" << kCards[4];
        QTest::newRow("goforward.raw") << kTestData + "/goforward.raw" << kCards[5];
    }
    void humanRecordingsWithTheirOwnPhrases()
    {
        QFETCH(QString, file);
        QFETCH(QString, phrase);
        QCOMPARE(hear(kCards, file), QStringList{phrase});
        // Without its phrase in the list the same recording selects nothing.
        QCOMPARE(hear(kProfile, file), QStringList{});
    }
};

QTEST_MAIN(TestRecognitionFiles)
#include "test_recognition_files.moc"
