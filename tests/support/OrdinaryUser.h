#pragma once
// Runs a helper as an ordinary user, so that the permission bits of a folder
// or a file bind it as they bind a user: root passes them all. As root the
// helper runs as "nobody" (setpriv), and the files it needs are given to that
// user; as any other user it runs as that user.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace ordinaryuser {

inline constexpr uid_t NobodyId = 65534;

inline bool isRoot()
{
    return ::geteuid() == 0;
}

// The command line that runs command as the ordinary user; empty when setpriv is missing.
inline QStringList commandLine(const QStringList &command)
{
    if (!isRoot())
        return command;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return {};
    return QStringList{setpriv, QStringLiteral("--reuid=%1").arg(NobodyId), QStringLiteral("--regid=%1").arg(NobodyId),
                       QStringLiteral("--clear-groups"), QStringLiteral("--")} +
           command;
}

// Makes path the ordinary user's own (as root), so that only its mode bits decide.
inline bool own(const QString &path)
{
    return !isRoot() || ::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId) == 0;
}

// Runs command as the ordinary user and returns its exit code; -1 when it could not run.
inline int run(const QStringList &command, QByteArray *errors = nullptr)
{
    const QStringList line = commandLine(command);
    if (line.isEmpty())
        return -1;
    QProcess p;
    p.start(line.first(), line.mid(1));
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (errors)
        *errors = p.readAllStandardError();
    return p.exitCode();
}

} // namespace ordinaryuser
