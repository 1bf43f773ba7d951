// Train My Voice on a real sound server: runs under tests/tools/with-pulseaudio,
// whose default microphone hears what is played into the sink "mic". espeak-ng
// reads each sentence the dialog shows; the recordings train a voice, which the
// next Hands Free listens with and the status line names. A cancelled and a
// failing training keep the trained voice there was; Forget goes back to the
// shipped model.
#include "MainWindowFixture.h"
#include "history/DataFolder.h"
#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/model/ModelFolder.h"
#include "ui/status/StatusLine.h"
#include "ui/training/TrainVoiceDialog.h"
#include "ui/training/VoiceTrainingMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList kVoice = {"-v", "en-gb-x-gbcwmd+f3", "-s", "160"};

// Plays espeak-ng's reading of text into the test microphone, to its end.
bool say(const QTemporaryDir &dir, const QString &text)
{
    const QString file = dir.filePath("said.wav");
    QProcess speak;
    speak.start("espeak-ng", kVoice + QStringList{"-w", file, text});
    if (!speak.waitForFinished(30000) || speak.exitCode() != 0)
        return false;
    QProcess play;
    play.start("paplay", {"--device=mic", file});
    return play.waitForFinished(60000) && play.exitCode() == 0;
}

} // namespace

class TestTrainVoice : public QObject {
    Q_OBJECT
    QTemporaryDir m_audio;

    // Records the dialog's current sentence as espeak-ng reads it; the
    // highest input level seen meanwhile.
    int record(TrainVoiceDialog &dialog, bool speak = true)
    {
        dialog.recordButton()->click();
        if (!dialog.recording())
            return -1;
        int highest = 0;
        QTimer meter;
        connect(&meter, &QTimer::timeout, this, [&] { highest = std::max(highest, dialog.levelPercent()); });
        meter.start(50);
        if (speak && !say(m_audio, dialog.session().currentSentence()))
            return -1;
        QTest::qWait(speak ? 600 : 1500); // what was played has reached the recording
        dialog.recordButton()->click();
        return highest;
    }

    static TrainVoiceDialog *openDialog(Form1 &form)
    {
        emit form.MnuActions->aboutToShow();
        if (!form.MnuTrainVoice->isEnabled())
            return nullptr;
        form.MnuTrainVoice->trigger();
        auto *dialog = form.findChild<TrainVoiceDialog *>();
        if (dialog && !QTest::qWaitFor([&] { return dialog->microphoneDelivers(); }, 15000))
            return nullptr;
        return dialog;
    }

    // Starts a training and waits for its end; the dialog's message.
    static QString train(TrainVoiceDialog &dialog, bool cancel = false)
    {
        QSignalSpy finished(&dialog, &TrainVoiceDialog::trainingFinished);
        dialog.trainButton()->click();
        if (!dialog.training())
            return "not started";
        if (cancel) {
            if (dialog.closeButton()->text() != "Cancel")
                return "no Cancel button while training";
            dialog.closeButton()->click();
        }
        if (!finished.wait(120000))
            return "not finished";
        return finished.first().at(1).toString();
    }

private slots:
    void initTestCase() { QVERIFY(m_audio.isValid()); }

    void trainUseAndForget()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("Game.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.ObApp->selectIndex(0);
        const QString folder = form.voice().folder();
        QVERIFY(!form.voice().hasTrainedVoice());
        emit form.MnuActions->aboutToShow();
        QVERIFY(!form.MnuForgetVoice->isEnabled());

        TrainVoiceDialog *dialog = openDialog(form);
        QVERIFY(dialog);
        QCOMPARE(dialog->session().count(), 40);
        QVERIFY(!dialog->trainButton()->isEnabled());

        // Silence is no recording; the sentence is then read, and read once more.
        QVERIFY(record(*dialog, false) >= 0);
        QCOMPARE(dialog->stateText(),
                 QString("Nothing was heard: check the microphone and record the sentence again."));
        QVERIFY(!dialog->session().isRecorded(0));
        QVERIFY(record(*dialog) > 20); // the level moved while the sentence was read
        QVERIFY(dialog->session().isRecorded(0));
        QVERIFY2(dialog->stateText().startsWith("Recorded ("), qPrintable(dialog->stateText()));
        QCOMPARE(dialog->recordButton()->text(), QString("&Record Again"));
        const double first = dialog->session().seconds(0);
        QVERIFY(first > 2.0 && first < 10.0);
        QVERIFY(record(*dialog) > 20);
        QCOMPARE(dialog->session().recordedCount(), 1);
        for (int i = 1; i < 10; ++i) {
            QVERIFY(!dialog->trainButton()->isEnabled());
            dialog->nextButton()->click();
            QCOMPARE(dialog->session().current(), i);
            QVERIFY(record(*dialog) > 20);
            QVERIFY(dialog->session().isRecorded(i));
        }
        QVERIFY(dialog->trainButton()->isEnabled());

        QString message = train(*dialog);
        QVERIFY2(message.startsWith("Your trained voice is ready: Tellwick uses it from the next Hands Free on."),
                 qPrintable(message));
        QCOMPARE(dialog->progressPercent(), 100);
        QVERIFY(trainedvoice::isComplete(folder));
        QCOMPARE(form.ObWord2->acousticModel(), folder);
        QFile mark(QDir(folder).filePath("first training"));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();

        // A cancelled training, and one that fails, keep the voice trained first.
        message = train(*dialog, true);
        QCOMPARE(message, QString("The training was cancelled. The voice used before stays in use."));
        QVERIFY(mark.exists());
        QFile blocker(folder + ".new"); // a file where the new model would be built
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        message = train(*dialog);
        QVERIFY2(message.startsWith("The training failed: The folder ") &&
                     message.endsWith(" could not be created. The voice used before stays in use."),
                 qPrintable(message));
        QVERIFY(mark.exists() && trainedvoice::isComplete(folder));
        QVERIFY(blocker.remove());
        dialog->closeButton()->click();
        QTRY_VERIFY(!form.findChild<TrainVoiceDialog *>());

        // The next Hands Free listens with the trained voice, and hears a command.
        form.MnuHandsFree->trigger();
        QVERIFY2(form.statusLine->text().startsWith("Hands Free (trained voice): "),
                 qPrintable(form.statusLine->text()));
        QTest::qWait(2500); // the microphone delivers and the recogniser has met the room
        QVERIFY(say(m_audio, "computer reload"));
        QTRY_VERIFY_WITH_TIMEOUT(form.statusLine->text().contains("\"computer reload\""), 10000);
        form.MnuDisable->trigger();

        // Forget: asked first; then the shipped model, from the next Hands Free on.
        emit form.MnuActions->aboutToShow();
        QVERIFY(form.MnuForgetVoice->isEnabled());
        f.dialogs.answers = {MessageAnswer::No};
        form.MnuForgetVoice->trigger();
        QVERIFY(form.voice().hasTrainedVoice());
        form.MnuForgetVoice->trigger();
        QCOMPARE(f.dialogs.messages.last().caption, QString("Forget My Voice"));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(form.ObWord2->acousticModel().isEmpty());
        form.MnuHandsFree->trigger();
        QCOMPARE(form.statusLine->text(), QString("Hands Free: Listening"));
        form.MnuDisable->trigger();
    }

    // A trained voice found at start is used; one left incomplete is not.
    void trainedVoiceAtStart()
    {
        MainWindowFixture f;
        const QString folder = f.folder.file(datafolder::TrainedVoiceFolder);
        QDir().mkpath(folder);
        const QDir shipped(QDir(defaultModelDirectory()).filePath("en-us"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), QDir(folder).filePath(name)));
        f.start();
        QCOMPARE(f.form->ObWord2->acousticModel(), folder);
        f.form.reset();
        QVERIFY(QFile::remove(QDir(folder).filePath("means")));
        f.start();
        QVERIFY(f.form->ObWord2->acousticModel().isEmpty());
    }
};

QTEST_MAIN(TestTrainVoice)
#include "test_train_voice.moc"
