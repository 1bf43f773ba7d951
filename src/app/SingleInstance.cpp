#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int HandOverMs = 5000; // a busy Tellwick answers at its next pass through the event loop
const QByteArray ComeForward = "come forward\n";
const QByteArray Done = "done\n";

} // namespace

SingleInstance::SingleInstance(QString name) : m_name(std::move(name)) {}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(HandOverMs))
        return false;
    allowOtherToComeForward();
    socket.write(ComeForward);
    if (!socket.waitForBytesWritten(HandOverMs))
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(HandOverMs))
        reply += socket.readAll();
    return reply == Done;
}

bool SingleInstance::handOverOrListen(std::function<void()> comeForward)
{
    // Two starts at once must not both decide to be the first: the decision is
    // taken under a lock, which QLockFile takes over when its owner has died.
    QLockFile lock(QDir::temp().filePath(QDir(m_name).dirName() + QStringLiteral(".lock")));
    lock.tryLock(3 * HandOverMs);
    if (handOver())
        return true;
    m_comeForward = std::move(comeForward);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket of that name is one a crash left behind.
    QLocalServer::removeServer(m_name);
    if (!m_server.listen(m_name))
        return false; // Tellwick still runs; later starts will not find it
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == ComeForward) {
                if (m_comeForward)
                    m_comeForward();
                socket->write(Done);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
