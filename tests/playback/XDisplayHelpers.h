#pragma once
// Small helpers for tests that run against the X server of their own Xvfb.

#include "XLayoutName.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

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

// Starts a probe client, waits for its "ready", runs act (the playback) and
// returns the next count lines the probe printed; a probe that does not start
// gives one line that says so, which no expectation matches.
inline QStringList probeLinesAfter(const QString &probePath, const std::function<void()> &act, int count)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(probePath, {});
    if (!probe.waitForStarted())
        return {QStringLiteral("the probe %1 did not start").arg(probePath)};
    const QStringList ready = readLines(probe, 1);
    if (ready != QStringList{QStringLiteral("ready")}) {
        probe.kill();
        probe.waitForFinished();
        return {QStringLiteral("the probe %1 said %2 instead of ready").arg(probePath, ready.join(u' '))};
    }
    act();
    const QStringList seen = readLines(probe, count);
    probe.kill();
    probe.waitForFinished();
    return seen;
}

} // namespace xtest
