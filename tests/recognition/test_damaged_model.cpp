// Damaged copies of the real English model: files present, content wrong. A
// model that PocketSphinx cannot load (where it would crash, or end the whole
// process) is refused with the missing-model message; damage it survives
// leaves a decoder that works. The same refusal reaches the speech list box.

#include "recognition/SpeechListBox.h"
#include "recognition/engine/SpeechDecoder.h"
#include "recognition/model/ModelFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each kind of damage is written into a temporary copy of the model folder, and that folder is
// then handed to a SpeechDecoder or a SpeechListBox. Where loading fails, the whole error text is
// compared with the missing-model message; where it succeeds, the decoder must take a phrase and
// get through a stretch of audio. Table rows pair a file with a kind of damage and say whether
// refusal is required. The list box test goes from a damaged folder back to the real one on the
// same object.
enum class Damage { Empty, Truncated, Garbage, GarbageAfterHeader, OneWordChanged };
// Lets the test table carry a Damage value in a column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Damage)

namespace {

// A copy of the real model in dir, with file (relative to the model folder)
// damaged; the other files are links to the real ones.
bool damagedCopy(const QString &dir, const QString &file, Damage damage)
{
    const QDir real(defaultModelDirectory());
    const QDir copy(dir);
    if (!copy.mkpath(QStringLiteral("en-us")))
        return false;
    // The dictionary lies beside the en-us folder, not in it. Names are kept relative to the model
    // folder so that they compare equal to file.
    QStringList files{QStringLiteral("cmudict-en-us.dict")};
    for (const QString &name : QDir(real.filePath(QStringLiteral("en-us"))).entryList(QDir::Files))
        files << QStringLiteral("en-us/") + name;
    // The file to be damaged must not be linked: opening such a link for writing below would
    // overwrite the real model.
    for (const QString &name : files)
        if (name != file && !QFile::link(real.filePath(name), copy.filePath(name)))
            return false;
    QFile original(real.filePath(file));
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = original.readAll();
    // A fixed seed gives the same garbage on every run, so a failing row can be repeated.
    QRandomGenerator random(7);
    const auto garbage = [&](qsizetype from) {
        for (qsizetype i = from; i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
    };
    switch (damage) {
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::Truncated:
        bytes.truncate(bytes.size() / 2);
        break;
    case Damage::Garbage:
        garbage(0);
        break;
    case Damage::GarbageAfterHeader:
        // Keeps the first 4096 bytes, or half of a smaller file: 10000 bytes keep 4096, 6000 keep
        // 3000.
        garbage(qMin<qsizetype>(4096, bytes.size() / 2));
        break;
    case Damage::OneWordChanged:
        // Four bytes replace four, so the size stays right and only the content is wrong. Read as
        // a little-endian integer they are 2147483647, as a float not a number.
        bytes.replace(bytes.size() / 2, 4, QByteArray("\xff\xff\xff\x7f", 4));
        break;
    }
    QFile out(copy.filePath(file));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

QString missingModelMessage(const QString &dir)
{
    return QStringLiteral("The speech model could not be loaded: no English model was found in %1.")
        .arg(QDir::toNativeSeparators(dir));
}

} // namespace

class TestDamagedModel : public QObject {
    Q_OBJECT
private slots:
    void aDamagedModelIsRefusedOrWorks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("refused"); // false: either refused or working
        const auto row = [](const char *name, const char *file, Damage damage, bool refused) {
            QTest::newRow(name) << QString::fromLatin1(file) << damage << refused;
        };
        row("mdef empty", "en-us/mdef", Damage::Empty, true);
        row("mdef truncated", "en-us/mdef", Damage::Truncated, true);
        row("mdef garbage", "en-us/mdef", Damage::Garbage, true);
        row("mdef garbage after its header", "en-us/mdef", Damage::GarbageAfterHeader, true);
        row("means truncated", "en-us/means", Damage::Truncated, true);
        row("means with one word changed", "en-us/means", Damage::OneWordChanged, true);
        row("variances garbage", "en-us/variances", Damage::Garbage, true);
        row("sendump empty", "en-us/sendump", Damage::Empty, true);
        row("sendump garbage", "en-us/sendump", Damage::Garbage, true);
        row("sendump truncated", "en-us/sendump", Damage::Truncated, true); // read whole, a short file fails to load
        row("transition_matrices truncated", "en-us/transition_matrices", Damage::Truncated, true);
        row("transition_matrices with one word changed", "en-us/transition_matrices", Damage::OneWordChanged, true);
        row("feat.params empty", "en-us/feat.params", Damage::Empty, true);
        row("feat.params garbage", "en-us/feat.params", Damage::Garbage, true);
        row("noisedict garbage", "en-us/noisedict", Damage::Garbage, false);
        row("dictionary truncated", "cmudict-en-us.dict", Damage::Truncated, false);
        row("dictionary garbage", "cmudict-en-us.dict", Damage::Garbage, false);
    }
    void aDamagedModelIsRefusedOrWorks()
    {
        QFETCH(QString, file);
        QFETCH(Damage, damage);
        QFETCH(bool, refused);
        // Declared before the decoder, so the folder is removed only after the decoder is gone.
        QTemporaryDir dir;
        QVERIFY(damagedCopy(dir.path(), file, damage));
        DecoderSettings settings;
        settings.modelDir = dir.path();
        SpeechDecoder decoder;
        const QString error = decoder.load(settings);
        // A row that requires refusal also enters here when the error is empty, and then fails on
        // the comparison.
        if (refused || !error.isEmpty()) {
            QCOMPARE(error, missingModelMessage(dir.path()));
            QVERIFY(!decoder.isLoaded());
            return;
        }
        QVERIFY(decoder.isLoaded());
        QCOMPARE(decoder.setPhrases({"computer reload"}), QString());
        // What is heard does not matter; decoding and finishing must merely not crash on the
        // damaged data.
        const std::vector<int16_t> silence(16000, 0);
        decoder.feed(silence.data(), silence.size());
        decoder.finish();
    }

    // The control for the table: the undamaged model has to load, or a refusal would prove nothing
    // about the damage.
    void theRealModelLoads()
    {
        SpeechDecoder decoder;
        DecoderSettings settings;
        settings.modelDir = defaultModelDirectory();
        QCOMPARE(decoder.load(settings), QString());
        QVERIFY(decoder.isLoaded());
    }

    // Hands Free hears of it once, and listens again once the model is sound.
    void theSpeechListBoxTellsOnce()
    {
        QTemporaryDir dir;
        QVERIFY(damagedCopy(dir.path(), QStringLiteral("en-us/mdef"), Damage::Truncated));
        SpeechListBox box;
        // Taken before the folder is replaced, since the second half of the test goes back to it.
        const QString goodModel = box.modelDirectory();
        box.setModelDirectory(dir.path());
        box.setAudioFile(QStringLiteral("/usr/share/pocketsphinx/test/data/goforward.raw"));
        box.addPhrase(QStringLiteral("go forward ten meters"));
        QSignalSpy failed(&box, &SpeechListBox::listeningFailed);
        box.setListening(true);
        // The wait counts only signals that arrive during it, so the failure must be reported
        // after setListening has returned.
        QVERIFY(failed.wait(30000));
        QCOMPARE(failed.at(0).at(0).toString(), missingModelMessage(dir.path()));
        QVERIFY(!box.listening());
        // Keeps the event loop running a little longer, so that a second report would be counted.
        QTest::qWait(300);
        QCOMPARE(failed.size(), 1);

        box.setModelDirectory(goodModel);
        QSignalSpy finished(&box, &SpeechListBox::audioFinished);
        box.setListening(true);
        QVERIFY(finished.wait(30000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(box.selectedPhrase(), QString("go forward ten meters"));
    }
};

QTEST_MAIN(TestDamagedModel)
#include "test_damaged_model.moc"
