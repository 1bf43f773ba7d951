#pragma once
// Small helpers for tests that run against the X server of their own Xvfb.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace xtest {

// Switches the server's keyboard to an XKB layout ("us", "de").
inline bool setLayout(const QString &layout)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout}) == 0;
}

// Reads lines from a running process until count lines have come or time runs out.
inline QStringList readLines(QProcess &process, int count, int timeoutMs = 10000)
{
    QStringList lines;
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    while (lines.size() < count && clock.elapsed() < timeoutMs) {
        if (!process.canReadLine() && !process.waitForReadyRead(200))
            continue;
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    return lines;
}

} // namespace xtest
