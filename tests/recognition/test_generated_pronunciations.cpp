// Words the dictionary lacks, heard by the recogniser: the build's generator
// gives each one a pronunciation the decoder takes, and espeak-ng speech of
// them selects its phrase with flite's pronunciations, the Windows build's.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/PhraseText.h"
#include "recognition/engine/SpeechDecoder.h"
#include "recognition/model/ModelFolder.h"
#include "recognition/pronunciation/FlitePronunciation.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// These go to the build's own generator, not to the dictionary that FliteModel extends.
const QStringList kMissingWords{"medkit", "zerg", "jetpack", "flashbang", "minimap", "noob", "respawned", "mp5", "2"};

// The order matters: the decoder reports a phrase as its index in the list it was given, and
// heard() looks that index up here. Index 2, for example, is "computer medkit".
const QStringList kProfile{"computer reload", "computer fire", "computer medkit", "jetpack",   "grenade",
                           "inventory",       "zerg",          "quick save",      "flashbang", "open minimap"};

// The model's folder with flite's pronunciations in its dictionary for the
// profile's words that the dictionary lacks, as a Windows build would add them.
class FliteModel {
public:
    // Must succeed before path() is given to a decoder. The model files are only linked, while the
    // dictionary is written out as a new file because words are added to it; the installed one
    // stays as it was.
    bool make()
    {
        const QDir model(defaultModelDirectory());
        for (const char *name : {"en-us", "en-us-phone.lm.bin", "en-us.lm.bin"})
            if (!QFile::link(model.filePath(name), m_dir.filePath(name)))
                return false;
        QFile in(model.filePath("cmudict-en-us.dict"));
        QFile out(m_dir.filePath("cmudict-en-us.dict"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        QByteArray text = in.readAll();
        // A word counts as present when it starts a line and a space follows, so a longer word
        // that begins with it does not match. The first line has no line break before it and needs
        // the startsWith test. Added words join the searched text, so a word found in two phrases
        // is added once.
        for (const QString &phrase : kProfile)
            for (const QString &w : grammarWords(phrase))
                if (!text.contains('\n' + w.toUtf8() + ' ') && !text.startsWith(w.toUtf8() + ' '))
                    text += (w + ' ' + flitePronunciation(w) + '\n').toUtf8();
        // A short or failed write gives another count than the text's size and so makes the folder
        // unusable.
        return out.write(text) == text.size();
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The phrases a recording selects, fed as the microphone feeds it: a quiet
// start, then the speech with some silence around it.
QStringList heard(SpeechDecoder &decoder, const QString &file)
{
    const AudioFileResult audio = readAudioFile(file);
    // The error text takes the place of the selections, so the failed comparison in the test shows
    // why the file could not be read.
    if (!audio.error.isEmpty())
        return {audio.error};
    // At 16 kHz this is two seconds of silence ahead of the speech; the resize below adds one and
    // a half seconds after it.
    std::vector<int16_t> samples(16000 * 2, 0);
    samples.insert(samples.end(), audio.samples.begin(), audio.samples.end());
    samples.resize(samples.size() + 16000 * 3 / 2, 0);
    QStringList selected;
    // Blocks of 320 samples are 20 ms each; the last one may be shorter, so its size is cut to
    // what is left. Utterances with a negative phrase index selected nothing and are passed over.
    for (size_t i = 0; i < samples.size(); i += 320)
        for (const auto &u : decoder.feed(samples.data() + i, std::min<size_t>(320, samples.size() - i)))
            if (u.phrase >= 0)
                selected.append(kProfile.at(u.phrase));
    // Speech still open when the samples run out comes only from finish(), so its results are
    // collected too.
    for (const auto &u : decoder.finish())
        if (u.phrase >= 0)
            selected.append(kProfile.at(u.phrase));
    return selected;
}

} // namespace

class TestGeneratedPronunciations : public QObject {
    Q_OBJECT
private:
    SpeechFixture m_speech;
    // Declared before the decoder, so it is destroyed after it: the temporary folder is still
    // there as long as the decoder that loaded from it.
    FliteModel m_model;
    SpeechDecoder m_decoder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_speech.isValid());
        QVERIFY(m_model.make());
        DecoderSettings settings;
        settings.modelDir = m_model.path();
        // load() returns an error text, empty on success; comparing it with an empty string puts
        // the reason in the test's output.
        QCOMPARE(m_decoder.load(settings), QString());
    }

    void buildGeneratorCoversMissingWords()
    {
        // A decoder of its own with default settings, since m_decoder's dictionary already holds
        // flite's entries and would hide what the build's generator does.
        SpeechDecoder decoder;
        QCOMPARE(decoder.load(DecoderSettings{}), QString());
        QStringList phrases;
        for (const QString &w : kMissingWords)
            phrases.append("computer " + w);
        QCOMPARE(decoder.setPhrases(phrases), QString());
        QCOMPARE(decoder.unusablePhrases(), QStringList{});
    }

    void flitePronunciationsAreRecognised_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("PCS and medkit") << "computer medkit"
                                        << "computer medkit";
        QTest::newRow("zerg") << "zerg"
                              << "zerg";
        QTest::newRow("jetpack") << "jetpack"
                                 << "jetpack";
        QTest::newRow("flashbang") << "flashbang"
                                   << "flashbang";
        QTest::newRow("open minimap") << "open minimap"
                                      << "open minimap";
    }
    void flitePronunciationsAreRecognised()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, phrase);
        QCOMPARE(m_decoder.setPhrases(kProfile), QString());
        QCOMPARE(m_decoder.unusablePhrases(), QStringList{});
        // The row's name becomes the recording's name, with spaces replaced: "PCS and medkit"
        // gives PCS_and_medkit.
        const QString file = m_speech.speak(QString(QTest::currentDataTag()).replace(' ', '_'), spoken);
        // The whole list is compared, so a second selection or a wrong one beside the right one
        // fails as well.
        QCOMPARE(heard(m_decoder, file), QStringList{phrase});
    }
};

QTEST_GUILESS_MAIN(TestGeneratedPronunciations)
#include "test_generated_pronunciations.moc"
