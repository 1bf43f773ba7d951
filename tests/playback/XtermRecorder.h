#pragma once
// A real X client for typing tests: an xterm whose shell copies every line
// typed into it to a file, with echo off so that nothing else lands there.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtTest>

class XtermRecorder {
public:
    ~XtermRecorder() { stop(); }

    // Starts the xterm in env (its DISPLAY) copying into path, and gives its
    // window the keyboard; waits up to timeoutMs for each step. Empty on
    // success, else what failed.
    QString start(const QString &path, const QProcessEnvironment &env, int timeoutMs)
    {
        stop();
        m_path = path;
        m_consumed = 0;
        m_xterm.setProcessEnvironment(env);
        m_xterm.start("xterm",
                      {"-u8", "-geometry", "80x10+0+0", "-e", "sh", "-c", "stty -echo; exec cat > \"$0\"", path});
        if (!m_xterm.waitForStarted())
            return QStringLiteral("xterm did not start: %1").arg(m_xterm.errorString());
        // The file appears once the shell has turned echo off and cat is about to read.
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(path) && clock.elapsed() < timeoutMs)
            QTest::qWait(50);
        if (!QFile::exists(path))
            return QStringLiteral("the xterm's shell did not start");
        QProcess search;
        search.setProcessEnvironment(env);
        search.start("xdotool", {"search", "--sync", "--pid", QString::number(m_xterm.processId())});
        if (!search.waitForFinished(timeoutMs))
            return QStringLiteral("xdotool found no xterm window");
        const QString window = QString::fromUtf8(search.readAllStandardOutput()).split('\n').value(0).trimmed();
        QProcess focus;
        focus.setProcessEnvironment(env);
        focus.setProcessChannelMode(QProcess::ForwardedChannels);
        focus.start("xdotool", {"windowfocus", "--sync", window});
        if (window.isEmpty() || !focus.waitForFinished(timeoutMs) || focus.exitStatus() != QProcess::NormalExit ||
            focus.exitCode() != 0)
            return QStringLiteral("the xterm window did not appear");
        return {};
    }

    void stop()
    {
        if (m_xterm.state() == QProcess::NotRunning)
            return;
        m_xterm.kill();
        m_xterm.waitForFinished();
    }

    // What the xterm has copied since the last line taken.
    QString received() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(m_consumed);
        return QString::fromUtf8(file.readAll());
    }

    // The next line typed, with its newline: the terminal hands cat a line at
    // its Enter. What has come by then when none comes within timeoutMs.
    QString takeLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!received().endsWith('\n') && clock.elapsed() < timeoutMs)
            QTest::qWait(20);
        const QString line = received();
        m_consumed += line.toUtf8().size();
        return line;
    }

private:
    QProcess m_xterm;
    QString m_path;
    qint64 m_consumed = 0;
};
