#pragma once
// Test audio made at test time: espeak-ng speech and sox noises in a temporary folder.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SpeechFixture {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // espeak-ng speaking text into a WAV file (22 kHz, as espeak-ng writes it).
    QString speak(const QString &name, const QString &text, const QStringList &voice = {"-v", "en-us"})
    {
        const QString file = path(name + ".wav");
        run("espeak-ng", voice + QStringList{"-w", file, text});
        return file;
    }
    // A sound made by sox: arguments after the output file ("synth 2 pinknoise"),
    // the same noise on every run.
    QString sox(const QString &name, const QStringList &effects)
    {
        const QString file = path(name + ".wav");
        run("sox", QStringList{"-R", "-n", "-r", "16000", "-c", "1", "-b", "16", file} + effects);
        return file;
    }

private:
    static void run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
    }
    QTemporaryDir m_dir;
};
