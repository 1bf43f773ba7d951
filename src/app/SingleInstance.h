#pragma once
// One Tellwick per user session. The first Tellwick of a session listens on a
// local socket (a named pipe on Windows) named for the session; a later start
// finds it there, asks it to bring its window forward and ends, so that no two
// Tellwicks hear the same command and type it twice. The socket goes with the
// process: one that a crash leaves behind on Linux is found dead and replaced.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the session's socket, from sessionSocketName() outside of tests.
    explicit SingleInstance(QString name);

    // Asks the Tellwick already running in this session to come forward. True
    // when it answered: this start then ends. False when none runs: this start
    // now listens for later ones, and comeForward runs for each of them.
    bool handOverOrListen(std::function<void()> comeForward);

    const QString &name() const { return m_name; }

private:
    bool handOver();
    void answer();

    QString m_name;
    QLocalServer m_server;
    std::function<void()> m_comeForward;
};

// The socket of this user's session: the user and the display (Linux), the
// user and the logon session (Windows). Platform parts, one file a platform.
QString sessionSocketName();
// Lets the running Tellwick take the foreground that this start was given.
void allowOtherToComeForward();
