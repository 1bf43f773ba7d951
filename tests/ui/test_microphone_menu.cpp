// The Microphone menu with a real sound server: runs under
// tests/tools/with-pulseaudio, whose default microphone is "vmic", and adds a
// second one, "vmic2". The choice is kept over a restart of the window and
// used by Hands Free; a chosen device that is gone at the next start falls
// back to the default with one message.
#include "MainWindowFixture.h"
#include "ui/microphone/MicrophoneMenu.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMenu>
#include <QProcess>
#include <QTest>

namespace {

QString run(const QStringList &args)
{
    QProcess p;
    p.start("pactl", args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The names of the sources that programs record from (not the remapping modules).
QStringList recordedSources()
{
    QMap<QString, QString> names;
    for (const QString &line : run({"list", "short", "sources"}).split('\n', Qt::SkipEmptyParts))
        names.insert(line.section('\t', 0, 0), line.section('\t', 1, 1));
    QStringList out;
    for (const QString &line : run({"list", "short", "source-outputs"}).split('\n', Qt::SkipEmptyParts))
        if (line.section('\t', 3, 3).startsWith("protocol-native"))
            out << names.value(line.section('\t', 1, 1));
    return out;
}

bool hasInput(const QByteArray &id)
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    return std::any_of(inputs.begin(), inputs.end(), [&](const QAudioDevice &d) { return d.id() == id; });
}

// The devices of the Microphone menu as it opens: "caption [x]" for the
// checked entry. The Sensitivity submenu is left out.
QStringList openMenu(Form1 &form)
{
    emit form.MnuMicrophone->aboutToShow();
    QStringList out;
    for (QAction *a : form.MnuMicrophone->actions())
        if (!a->isSeparator() && !a->menu())
            out << a->text() + (a->isChecked() ? " [x]" : "");
    return out;
}

// The Sensitivity submenu as it opens, reached through the Microphone menu.
QStringList openSensitivity(Form1 &form)
{
    emit form.MnuMicrophone->aboutToShow();
    QStringList out;
    for (QAction *a : form.MnuMicrophone->actions())
        if (QMenu *sub = a->menu()) {
            out << "[" + a->text() + "]";
            emit sub->aboutToShow();
            for (QAction *s : sub->actions())
                out << s->text() + (s->isChecked() ? " [x]" : "");
        }
    return out;
}

QAction *entry(Form1 &form, const QString &caption)
{
    emit form.MnuMicrophone->aboutToShow();
    for (QAction *a : form.MnuMicrophone->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

class TestMicrophoneMenu : public QObject {
    Q_OBJECT
    QProcess m_silence;
    QString m_sinkModule, m_sourceModule;

    // Hands Free on and off again; the sources recorded from while it listened.
    QStringList listenOnce(Form1 &form)
    {
        form.MnuHandsFree->trigger();
        QStringList sources;
        (void)QTest::qWaitFor(
            [&] {
                sources = recordedSources();
                return !sources.isEmpty();
            },
            10000);
        form.MnuDisable->trigger();
        (void)QTest::qWaitFor([] { return recordedSources().isEmpty(); }, 10000);
        return sources;
    }

private slots:
    void initTestCase()
    {
        if (!hasInput("vmic"))
            QFAIL("no microphone vmic: run this test under tests/tools/with-pulseaudio");
        m_sinkModule = run({"load-module", "module-null-sink", "sink_name=mic2"});
        m_sourceModule = run({"load-module", "module-remap-source", "master=mic2.monitor", "source_name=vmic2",
                              "source_properties=device.description=Headset"});
        QVERIFY(!m_sourceModule.isEmpty());
        // A null sink is silent only while something plays into it.
        m_silence.start("pacat", {"--device=mic2", "--format=s16le", "--rate=16000", "--channels=1", "/dev/zero"});
        QTRY_VERIFY_WITH_TIMEOUT(hasInput("vmic2"), 10000);
    }

    void theChoiceIsKeptAndUsedAndFallsBackWhenGone()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("Game.voi", SampleVoiceFile)});
        const QString systemDefault = QMediaDevices::defaultAudioInput().description() + " (system default)";
        {
            Form1 &form = f.start();
            QCOMPARE(openMenu(form), (QStringList{systemDefault + " [x]", "Headset"}));
            QCOMPARE(listenOnce(form), QStringList{"vmic"});
            entry(form, "Headset")->trigger();
            QCOMPARE(f.folder.read("Microphone.dat"), QByteArray("vmic2\r\nHeadset\r\n"));
            QCOMPARE(openMenu(form), (QStringList{systemDefault, "Headset [x]"}));
            QCOMPARE(listenOnce(form), QStringList{"vmic2"});
        }
        {
            Form1 &form = f.start(); // the next start keeps the choice
            QCOMPARE(openMenu(form), (QStringList{systemDefault, "Headset [x]"}));
            QCOMPARE(listenOnce(form), QStringList{"vmic2"});
            QVERIFY(f.dialogs.messages.isEmpty());
        }
        f.form.reset();
        run({"unload-module", m_sourceModule});
        QTRY_VERIFY_WITH_TIMEOUT(!hasInput("vmic2"), 10000);
        {
            Form1 &form = f.start(); // the headset is gone: the default, told once
            QCOMPARE(f.dialogs.texts(),
                     QStringList{"The microphone \"Headset\" chosen for Hands Free is not connected, so Tellwick "
                                 "listens to the system's default microphone. To choose another one, use the "
                                 "Microphone menu."});
            QCOMPARE(openMenu(form), QStringList{systemDefault + " [x]"});
            QCOMPARE(listenOnce(form), QStringList{"vmic"});
            QCOMPARE(listenOnce(form), QStringList{"vmic"});
            QCOMPARE(f.dialogs.messages.size(), 1);
            // The file is left as it was: the headset is back in use once it is connected again.
            QCOMPARE(f.folder.read("Microphone.dat"), QByteArray("vmic2\r\nHeadset\r\n"));
        }
    }

    // The sensitivity: the calibrated step until one is chosen; the choice is
    // kept over a restart and handed to the speech list box; a file that
    // names no step is the calibrated step again.
    void theSensitivityIsKept()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("Game.voi", SampleVoiceFile)});
        const QStringList calibrated{"[&Sensitivity]",       "Fewest misses",
                                     "Fewer misses",         "Balanced (recommended) [x]",
                                     "Fewer false commands", "Fewest false commands"};
        {
            Form1 &form = f.start();
            QCOMPARE(openSensitivity(form), calibrated);
            QCOMPARE(form.ObWord2->sensitivity(), 3);
            emit form.MnuMicrophone->aboutToShow();
            QAction *fewer = nullptr;
            for (QAction *a : form.microphone().sensitivityMenu()->actions())
                if (a->text() == "Fewer false commands")
                    fewer = a;
            QVERIFY(fewer);
            fewer->trigger();
            QCOMPARE(f.folder.read("Sensitivity.dat"), QByteArray("4\r\n"));
            QCOMPARE(form.ObWord2->sensitivity(), 4);
        }
        {
            Form1 &form = f.start();
            QCOMPARE(openSensitivity(form),
                     (QStringList{"[&Sensitivity]", "Fewest misses", "Fewer misses", "Balanced (recommended)",
                                  "Fewer false commands [x]", "Fewest false commands"}));
            QCOMPARE(form.ObWord2->sensitivity(), 4);
        }
        f.form.reset();
        f.folder.write("Sensitivity.dat", "loud\r\n");
        {
            Form1 &form = f.start();
            QCOMPARE(openSensitivity(form), calibrated);
            QCOMPARE(form.ObWord2->sensitivity(), 3);
        }
    }

    void cleanupTestCase()
    {
        m_silence.kill();
        m_silence.waitForFinished();
        run({"unload-module", m_sinkModule});
    }
};

QTEST_MAIN(TestMicrophoneMenu)
#include "test_microphone_menu.moc"
