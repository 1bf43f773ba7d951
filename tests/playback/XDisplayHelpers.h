#pragma once
// Small helpers for tests that run against the X server of their own Xvfb.

#include "XLayoutName.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace xtest {

// Switches the server's keyboard to an XKB layout ("us", "de") and checks that the
// server's keymap is that layout's afterwards. Call holdServer() first.
inline bool setLayout(const QString &layout)
{
    const QRegularExpression active(QStringLiteral("\\+%1(\\(|\\+|:|$)").arg(layout));
    QProcess setxkbmap;
    setxkbmap.setProcessChannelMode(QProcess::ForwardedChannels);
    setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
    if (!setxkbmap.waitForFinished(60000) || setxkbmap.exitCode() != 0)
        return false;
    const QString symbols = QString::fromStdString(activeSymbolsName());
    if (active.match(symbols).hasMatch())
        return true;
    qWarning("layout %s is not active after setxkbmap: the keymap's symbols are %s", qPrintable(layout),
             qPrintable(symbols));
    return false;
}

// Reads lines from a running process until count lines have come or time runs out.
inline QStringList readLines(QProcess &process, int count, int timeoutMs = 30000)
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
