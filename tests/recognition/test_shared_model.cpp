// One acoustic model for the three searches gives the decisions that three
// decoders, each with its own model, give on the same recordings.

#include "SpeechFixture.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

namespace {

const QStringList kPhrases{"computer reload", "computer fire", "jump", "grenade", "quick save", "lights on"};

// The phrases selected while each file is heard, one stream for all files;
// afterEach runs after each file, the decoder still loaded.
QList<QList<int>> decisions(bool shared, const QStringList &files, const std::function<void()> &afterEach = {})
{
    DecoderSettings settings;
    settings.sharedModel = shared;
    SpeechDecoder decoder;
    QList<QList<int>> out;
    if (!decoder.load(settings).isEmpty() || !decoder.setPhrases(kPhrases).isEmpty())
        return out;
    const std::vector<int16_t> pause(16000, 0);
    for (const QString &file : files) {
        AudioFileResult audio = readAudioFile(file);
        QList<int> selected;
        for (const std::vector<int16_t> *part : {&pause, &std::as_const(audio.samples), &pause})
            for (const UtteranceResult &r : decoder.feed(part->data(), part->size()))
                if (r.phrase >= 0)
                    selected.append(r.phrase);
        out.append(selected);
        if (afterEach)
            afterEach();
    }
    return out;
}

} // namespace

class TestSharedModel : public QObject {
    Q_OBJECT
private:
    SpeechFixture m_fixture;

private slots:
    void sameDecisionsAsSeparateModels()
    {
        QVERIFY(m_fixture.isValid());
        const QStringList files{
            m_fixture.speak("reload", "computer reload"),
            m_fixture.speak("fire", "computer fire", {"-v", "en-gb+m3", "-s", "175"}),
            m_fixture.speak("jump", "jump", {"-v", "en-us+f3", "-s", "140"}),
            m_fixture.speak("quick save", "quick save"),
            m_fixture.speak("lights off", "lights off"),
            m_fixture.speak("sentence", "the weather is lovely today"),
            m_fixture.sox("pink", {"synth", "2", "pinknoise", "vol", "0.3"}),
            QStringLiteral("/usr/share/pocketsphinx/test/data/cards/001.wav"),
        };
        const QList<QList<int>> shared = decisions(true, files);
        QCOMPARE(shared.size(), files.size());
        QCOMPARE(shared, decisions(false, files));
        // And they are the right ones, so that the comparison means something.
        QCOMPARE(shared.mid(0, 4), (QList<QList<int>>{{0}, {1}, {2}, {4}}));
        QCOMPARE(shared.mid(5), (QList<QList<int>>{{}, {}, {}}));
    }

    // The shared model's senone scores go through a file; in the user's
    // private scratch folder it lasts one decode, so that nothing is left
    // between utterances or after a process that ends without cleaning up.
    void scoreFilesLastOneDecode()
    {
        QVERIFY(m_fixture.isValid());
        QTemporaryDir scratch, temp;
        QVERIFY(scratch.isValid() && temp.isValid());
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR"), tempBefore = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
        qputenv("TMPDIR", QFile::encodeName(temp.path())); // nor a folder kept in the temporary folder
        const QStringList files{m_fixture.speak("reload", "computer reload"), m_fixture.speak("jump", "jump")};
        QStringList left;
        const QList<QList<int>> shared = decisions(true, files, [&] {
            // (Other programs, PulseAudio among them, keep their own folders there.)
            left += QDir(scratch.path()).entryList({"tellwick*"}, QDir::AllEntries | QDir::Hidden);
            left += QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        });
        for (const auto &[name, value] : {std::pair{"XDG_RUNTIME_DIR", before}, std::pair{"TMPDIR", tempBefore}}) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        QCOMPARE(shared, (QList<QList<int>>{{0}, {2}}));
        QCOMPARE(left, QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSharedModel)
#include "test_shared_model.moc"
