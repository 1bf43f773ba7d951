// Adapting the acoustic model to one voice: an
// accented espeak-ng voice that the shipped model hears poorly reads ordinary
// sentences; the adapted model is installed whole and recognises that voice's
// commands better. A sentence the aligner cannot use is named; a failing or
// cancelled training leaves the previous model in place.
#include "SpeechFixture.h"
#include "history/DataFolder.h"
#include "recognition/adaptation/AcousticModelFiles.h"
#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/adaptation/VoiceAdaptation.h"
#include "recognition/engine/SpeechDecoder.h"
#include "support/CommandsHeard.h"
#include "support/FileSizeLimit.h"
#include "ui/training/TrainingSentences.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// Options handed to espeak-ng for both the training sentences and the commands. They must stay the
// same for both, or the model would be adapted to one voice and measured on another. The value
// after -s is the speed in words per minute.
const QStringList kVoice = {"-v", "en-gb-x-gbcwmd+f3", "-s", "160"};
// Serves both as the decoder's phrase list and as the text to be spoken; initTestCase records in
// this order, so file i says phrase i.
const QStringList kCommands = {"computer reload",
                               "computer fire",
                               "computer shields up",
                               "computer open map",
                               "computer medkit",
                               "computer flashbang",
                               "jump",
                               "grenade"};

// Phrases a decoder with this acoustic model selects for the recordings, one each.
int rightCommands(const QString &acousticModel, const QStringList &files)
{
    DecoderSettings settings;
    settings.acousticModel = acousticModel;
    SpeechDecoder decoder;
    // Both calls return an error text, empty on success. The result -1 keeps a decoder that could
    // not start apart from one that heard 0 commands right.
    if (!decoder.load(settings).isEmpty() || !decoder.setPhrases(kCommands).isEmpty())
        return -1;
    return commandsHeardRight(decoder, files);
}

} // namespace

class TestVoiceAdaptation : public QObject {
    Q_OBJECT
    SpeechFixture m_speech;
    QList<AdaptationSentence> m_sentences;
    QStringList m_commandFiles;
    QTemporaryDir m_data;

    QString voiceFolder() const { return m_data.filePath(datafolder::TrainedVoiceFolder); }

    // A model folder that stands for one trained earlier, with a mark of its own.
    void installEarlierModel()
    {
        // QFile::copy refuses to overwrite, so a folder left by the test before would make the
        // copies below fail.
        QDir(voiceFolder()).removeRecursively();
        QDir().mkpath(voiceFolder());
        const QDir shipped(QDir(defaultModelDirectory()).filePath("en-us"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), QDir(voiceFolder()).filePath(name)));
        // An empty file that the shipped model does not have. Training that replaced the folder
        // would lose it, so finding it later shows that the earlier folder itself is still there,
        // not merely some complete model.
        QFile mark(QDir(voiceFolder()).filePath("earlier"));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        QVERIFY(trainedvoice::isComplete(voiceFolder()));
    }
    void verifyEarlierModelKept()
    {
        QVERIFY(QFile::exists(QDir(voiceFolder()).filePath("earlier")));
        QVERIFY(trainedvoice::isComplete(voiceFolder()));
        // The folder ending in .new must be gone after a failure just as after a success, so that
        // no half-made model stays beside the real one.
        QVERIFY(!QFile::exists(voiceFolder() + ".new"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_speech.isValid() && m_data.isValid());
        const QStringList sentences = trainingSentences();
        // Needs at least ten training sentences; the tests below pick from m_sentences by position
        // up to 9.
        for (int i = 0; i < 10; ++i)
            m_sentences.append({m_speech.speak(QString("s%1").arg(i), sentences[i], kVoice), sentences[i]});
        for (int i = 0; i < kCommands.size(); ++i)
            m_commandFiles.append(m_speech.speak(QString("c%1").arg(i), kCommands[i], kVoice));
    }

    void adaptedModelHearsTheVoiceBetter()
    {
        // Starting without a trained voice means that the complete folder found afterwards can
        // only come from this training.
        QDir(voiceFolder()).removeRecursively();
        int lastPercent = -1;
        bool rising = true;
        const AdaptationResult r =
            trainedvoice::train(m_sentences, defaultModelDirectory(), voiceFolder(), [&](int percent) {
                // Starting from -1 lets a first report of 0 pass, and equal values are allowed: 0,
                // 40, 40, 100 keeps rising true. One step back, such as 40 then 30, makes it false
                // for good.
                rising = rising && percent >= lastPercent;
                lastPercent = percent;
            });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.unusable.isEmpty());
        QVERIFY(rising);
        QCOMPARE(lastPercent, 100);
        QVERIFY(trainedvoice::isComplete(voiceFolder()));
        QVERIFY(!QFile::exists(voiceFolder() + ".new"));
        // An empty model path selects the shipped model, which gives the figure to beat.
        const int before = rightCommands({}, m_commandFiles);
        const int after = rightCommands(voiceFolder(), m_commandFiles);
        qInfo("commands right: shipped model %d of %d, adapted %d", before, int(kCommands.size()), after);
        // If the shipped model failed to load, before would be -1 and the next check would pass
        // even with 0 commands right.
        QVERIFY(before >= 0);
        QVERIFY(after > before);
        // With eight commands, at least seven must be right, so one miss is tolerated.
        QVERIFY(after >= int(kCommands.size()) - 1);
    }

    // A recording that does not say its text cannot be aligned, and a word the
    // dictionary lacks cannot be trained: both are named, the rest is used.
    void unusableSentencesAreNamed()
    {
        QList<AdaptationSentence> set = m_sentences.mid(0, 6);
        // The recording holds sentence 6 alone while its text runs on through sentences 7, 8 and
        // 9, so most of the words have no sound to align with.
        set.append({m_sentences[6].audioFile, m_sentences[6].text + " " + m_sentences[7].text + " " +
                                                  m_sentences[8].text + " " + m_sentences[9].text});
        set.append({m_sentences[7].audioFile, "the zorblaxian quibbertrot"});
        const AdaptationResult r = trainedvoice::train(set, defaultModelDirectory(), voiceFolder());
        QVERIFY2(r.ok, qPrintable(r.error));
        // The numbers are positions in the list passed to train: six good sentences fill 0 to 5,
        // and the two bad ones follow.
        QCOMPARE(r.unusable, (QList<int>{6, 7}));
    }

    void tooFewUsableSentencesFail()
    {
        installEarlierModel();
        // All four sentences are usable, so only their number can cause the failure. The test
        // above succeeds with six, which puts the minimum at five or six.
        const AdaptationResult r = trainedvoice::train(m_sentences.mid(0, 4), defaultModelDirectory(), voiceFolder());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("Too few sentences could be used: 4 of the 4 read"), qPrintable(r.error));
        verifyEarlierModelKept();
    }

    // A disk that fills up during the training is named as the cause, never
    // the shipped model; the previous trained voice stays.
    void aFullDiskIsNamedAsTheCause()
    {
        installEarlierModel();
        AdaptationResult r;
        {
            const FileSizeLimit full(4096); // every file the training writes runs out of room
            r = trainedvoice::train(m_sentences, defaultModelDirectory(), voiceFolder());
        }
        QVERIFY(!r.ok && !r.cancelled);
        QVERIFY2(!r.error.contains("speech model"), qPrintable(r.error));
        // The system's reason for a write past the room left: "File too large" or, cut short, "No space left".
        const QRegularExpression named(
            "^The file .+ could not be written: (File too large|No space left on device)\\.$");
        QVERIFY2(named.match(r.error).hasMatch(), qPrintable(r.error));
        verifyEarlierModelKept();
        // A copy of one of the model's files names the file it writes and why.
        const QString from = QDir(defaultModelDirectory()).filePath("en-us/means");
        const QString to = m_data.filePath("means copy");
        QString error;
        {
            const FileSizeLimit full(4096);
            error = copyModelFile(from, to);
        }
        QVERIFY2(named.match(error).hasMatch() && error.contains(QDir::toNativeSeparators(to)), qPrintable(error));
    }

    // A shipped model that cannot be read is named, and the previous trained voice stays.
    void damagedShippedModelKeepsThePreviousModel_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length ends the data two bytes before the end of the 26-byte literal, so
        // the file stops inside the four bytes that follow the header.
        QTest::newRow("means cut short") << "en-us/means"
                                         << QByteArray("s3\nversion 1.0\nendhdr\n\x44\x33\x22\x11", 24);
        QTest::newRow("transition matrices of text") << "en-us/transition_matrices" << QByteArray(300, 'x');
        QTest::newRow("mixture weights empty") << "en-us/sendump" << QByteArray();
    }
    void damagedShippedModelKeepsThePreviousModel()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        installEarlierModel();
        // The damage is done to a private copy, since the installed model is used by the other
        // tests.
        QTemporaryDir shipped;
        QVERIFY(shipped.isValid());
        const QDir from(defaultModelDirectory());
        QDir().mkpath(shipped.filePath("en-us"));
        for (const QString &name : QDir(from.filePath("en-us")).entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath("en-us/" + name), shipped.filePath("en-us/" + name)));
        // The dictionary lies beside the en-us folder; with it copied too, the damaged file is the
        // only thing wrong.
        QVERIFY(QFile::copy(from.filePath("cmudict-en-us.dict"), shipped.filePath("cmudict-en-us.dict")));
        QFile damaged(shipped.filePath(file));
        // Truncating matters for the empty row: write then adds nothing, and a file of length zero
        // remains rather than a missing one.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(bytes);
        // Closing flushes the bytes to disk before train opens the file by name.
        damaged.close();
        const AdaptationResult r = trainedvoice::train(m_sentences, shipped.path(), voiceFolder());
        QVERIFY(!r.ok && !r.cancelled);
        QCOMPARE(r.error, QString("The speech model file %1 could not be read.")
                              .arg(QDir::toNativeSeparators(shipped.filePath(file))));
        verifyEarlierModelKept();
    }

    // A trained voice damaged on disk is refused by name, not loaded.
    void damagedTrainedVoiceIsRefused()
    {
        installEarlierModel();
        QFile means(QDir(voiceFolder()).filePath("means"));
        QVERIFY(means.open(QIODevice::WriteOnly | QIODevice::Truncate));
        means.write(QByteArray(4096, 'x'));
        means.close();
        DecoderSettings settings;
        settings.acousticModel = voiceFolder();
        SpeechDecoder decoder;
        QCOMPARE(decoder.load(settings), QString("The trained voice in %1 could not be loaded. Choose Forget My Voice "
                                                 "in the Actions menu, or train your voice again.")
                                             .arg(QDir::toNativeSeparators(voiceFolder())));
    }

    void cancelledTrainingKeepsThePreviousModel()
    {
        installEarlierModel();
        // Atomic because training gets a pointer to the flag and may look at it from another
        // thread than the one that sets it.
        std::atomic_bool cancel{false};
        AdaptationResult r;
        QThread *thread = QThread::create([&] {
            r = trainedvoice::train(
                m_sentences, defaultModelDirectory(), voiceFolder(),
                [&](int percent) {
                    // Cancelling from the progress callback, not after a delay, ensures that
                    // training is well under way on fast and slow machines alike.
                    if (percent >= 30) // the statistics are being gathered
                        cancel = true;
                },
                &cancel);
        });
        thread->start();
        // Only after the thread has ended may r be read here, as the worker writes it without a
        // lock.
        QVERIFY(thread->wait(120000));
        delete thread;
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(r.error, QString("The training was cancelled."));
        verifyEarlierModelKept();
    }
};

QTEST_GUILESS_MAIN(TestVoiceAdaptation)
#include "test_voice_adaptation.moc"
