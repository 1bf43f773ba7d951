#pragma once
// Test audio made at test time: espeak-ng speech and sox noises in a temporary folder.
// A tool that cannot make its file fails the test that asked for it: a row
// that expects nothing to be heard must never pass on a file that is not there.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class SpeechFixture {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // espeak-ng speaking text into a WAV file (22 kHz, as espeak-ng writes it).
    QString speak(const QString &name, const QString &text, const QStringList &voice = {"-v", "en-us"})
    {
        const QString file = path(name + ".wav");
        run("espeak-ng", voice + QStringList{"-w", file, text}, file);
        return file;
    }
    // A sound made by sox: arguments after the output file ("synth 2 pinknoise"),
    // the same noise on every run.
    QString sox(const QString &name, const QStringList &effects)
    {
        const QString file = path(name + ".wav");
        run("sox", QStringList{"-R", "-n", "-r", "16000", "-c", "1", "-b", "16", file} + effects, file);
        return file;
    }

private:
    static void run(const QString &program, const QStringList &args, const QString &file)
    {
        QProcess p;
        p.start(program, args);
        const bool ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // More than a WAV header: some sound.
        if (!ran || QFileInfo(file).size() <= 44)
            QTest::qFail(qPrintable(QStringLiteral("%1 could not make %2: %3")
                                        .arg(program, file,
                                             ran ? QStringLiteral("no sound in it")
                                                 : QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString())),
                         __FILE__, __LINE__);
    }
    QTemporaryDir m_dir;
};
