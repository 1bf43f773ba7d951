#pragma once
// Runs a helper under strace and lists each system call it makes once it has
// begun on a path under one folder, so that a test can then kill a fresh run at exactly that
// call: strace counts each system call by itself ("when=3" is the third call
// of that name), so the step is named by its call and its count.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <utility>

namespace killedateachstep {

struct Step {
    QString call; // the system call
    int count;    // its count among the calls of that name
    QString line; // what strace printed for it
};

inline QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// The calls among calls that the command makes from its first call on a path
// under folder on, in their order.
inline QList<Step> steps(const QStringList &command, const QString &calls, const QString &folder)
{
    QTemporaryFile log;
    if (!log.open())
        return {};
    QProcess p;
    p.start(strace(), QStringList{"-f", "-o", log.fileName(), "-e", "trace=" + calls} + command);
    if (!p.waitForFinished(60000))
        return {};
    QList<Step> found;
    QHash<QString, int> counts;
    static const QRegularExpression call(QStringLiteral("^(?:\\d+ +)?(\\w+)\\("));
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch())
            continue;
        const int count = ++counts[m.captured(1)];
        if (!found.isEmpty() || line.contains(folder))
            found.append({m.captured(1), count, line});
    }
    return found;
}

// Runs the command once more, killed as it enters step; its exit code, or -1
// when it was killed or could not run.
inline int killedAt(const QStringList &command, const QString &calls, const Step &step)
{
    QProcess p;
    p.start(strace(), QStringList{"-f", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                                  QStringLiteral("inject=%1:signal=KILL:when=%2").arg(step.call).arg(step.count)} +
                          command);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

} // namespace killedateachstep
