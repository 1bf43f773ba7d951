// The real default microphone: runs under tests/tools/with-pulseaudio, whose
// null sink "mic" is what the default input hears. Speech played into it is
// selected; the microphone going away ends listening with one message.

#include "SpeechFixture.h"
#include "recognition/SpeechListBox.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

int run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.exitCode();
}

// Whether a program records from the sound server (the remapped source itself
// shows as one of the module's, not a program's).
bool recording()
{
    QProcess p;
    p.start(QStringLiteral("pactl"),
            {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
    p.waitForFinished(30000);
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty() && !line.contains("module-remap-source"))
            return true;
    return false;
}

// What a loaded machine may take to open a stream or decode a phrase.
constexpr int LongWait = 30000;

} // namespace

class TestMicrophone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QMediaDevices::defaultAudioInput().isNull())
            QFAIL("no default microphone: run this test under tests/tools/with-pulseaudio");
    }

    void speechPlayedIntoTheMicrophoneIsSelected()
    {
        SpeechFixture fixture;
        const QString speech = fixture.speak("reload", "computer reload");
        SpeechListBox box;
        box.addPhrase("computer fire");
        box.addPhrase("computer reload");
        box.addPhrase("jump");
        QSignalSpy failed(&box, &SpeechListBox::listeningFailed);
        connect(&box, &SpeechListBox::utteranceHeard, this,
                [](const QString &words, bool accepted) { qInfo() << "heard" << words << accepted; });
        box.setListening(true);
        QVERIFY(QTest::qWaitFor(recording, LongWait));
        // The device starts delivering a moment after the stream opens and the
        // voice detector learns the room first: play until the phrase is selected.
        for (int attempt = 0; attempt < 6 && box.selectedPhrase().isEmpty(); ++attempt) {
            QCOMPARE(run("paplay", {"--device=mic", speech}), 0);
            (void)QTest::qWaitFor([&] { return !box.selectedPhrase().isEmpty(); }, 5000);
        }
        QCOMPARE(box.selectedPhrase(), QString("computer reload"));
        QCOMPARE(failed.size(), 0);

        // Switched off, the same speech selects nothing.
        box.clearSelection();
        box.setListening(false);
        QCOMPARE(run("paplay", {"--device=mic", speech}), 0);
        QTest::qWait(1500);
        QCOMPARE(box.selectedPhrase(), QString());
    }

    void microphoneGoingAwayEndsListeningWithOneMessage()
    {
        SpeechListBox box;
        box.addPhrase("jump");
        QSignalSpy failed(&box, &SpeechListBox::listeningFailed);
        QSignalSpy heard(&box, &SpeechListBox::utteranceHeard);
        box.setListening(true);
        QVERIFY(QTest::qWaitFor(recording, LongWait)); // the device is open
        QTest::qWait(1000);                            // and delivering
        QCOMPARE(run("pactl", {"unload-module", "module-remap-source"}), 0);
        QVERIFY(failed.wait(LongWait));
        QVERIFY(!box.listening());
        QTest::qWait(1000);
        QCOMPARE(failed.size(), 1);
        // The source comes back for whatever runs after this test.
        run("pactl", {"load-module", "module-remap-source", "master=mic.monitor", "source_name=vmic"});
        run("pactl", {"set-default-source", "vmic"});
    }
};

QTEST_MAIN(TestMicrophone)
#include "test_microphone.moc"
