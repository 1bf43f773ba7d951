#pragma once
// Small helpers for tests that run against the X server of their own Xvfb.

#include "XLayoutName.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace xtest {

// Switches the server's keyboard to XKB layouts ("us", "de", "us,de" for two
// groups), with XKB options ("caps:shiftlock") or none, and checks that the
// server's keymap has those layouts afterwards. Call holdServer() first.
inline bool setLayout(const QString &layouts, const QString &options = {})
{
    QProcess setxkbmap;
    setxkbmap.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("-layout"), layouts, QStringLiteral("-option"), QString()};
    if (!options.isEmpty())
        arguments << QStringLiteral("-option") << options;
    setxkbmap.start(QStringLiteral("setxkbmap"), arguments);
    if (!setxkbmap.waitForFinished(60000) || setxkbmap.exitCode() != 0)
        return false;
    const QString symbols = QString::fromStdString(activeSymbolsName());
    const QStringList names = layouts.split(QLatin1Char(','));
    for (int i = 0; i < names.size(); ++i) {
        const QString group = i == 0 ? QString() : QStringLiteral(":%1").arg(i + 1);
        const QRegularExpression active(
            QStringLiteral("\\+%1%2(\\(|\\+|:|$)").arg(QRegularExpression::escape(names[i]), group));
        if (!active.match(symbols).hasMatch()) {
            qWarning("layout %s is not active after setxkbmap: the keymap's symbols are %s", qPrintable(layouts),
                     qPrintable(symbols));
            return false;
        }
    }
    return true;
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
