// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>
#include <QThread>

namespace dunmarrow {

namespace {

// Lets one widget host run and a second start reach it. claim() tries the lock: the winner listens
// on a local socket named after the lock, while a loser connects to that socket and sends
// galleryRequest. The running host reacts to the message by emitting galleryRequested().
const QByteArray galleryRequest = QByteArrayLiteral("gallery\n");

} // namespace

// m_socketName is read from m_lock, so m_lock must stay declared before it in the class.
HostInstance::HostInstance(const QString& configFile, QObject* parent)
    : QObject(parent), m_lock(QStringLiteral("dunmarrow-widget-host"), configFile),
      m_socketName(m_lock.baseName())
{
}

HostInstance::~HostInstance() = default;

HostInstance::Claim HostInstance::claim()
{
    // Two starts at once: one wins the lock; the other waits for its socket.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        switch (m_lock.tryAcquire()) {
        case InstanceLock::Outcome::acquired:
            // Listening starts only with the lock held; listen() removes an existing socket of
            // that name, which could otherwise belong to a running host.
            listen();
            return Claim::host;
        case InstanceLock::Outcome::failed:
            QTextStream(stderr) << "Cannot lock " << QString::fromStdString(m_lock.error())
                                << "; the widget host does not start\n";
            return Claim::failed;
        case InstanceLock::Outcome::heldElsewhere:
            break;
        }
        // This fails while the winner is not yet listening, so the loop tries again after 100 ms.
        // The lock is tried again too, so this process becomes the host if the holder exits
        // meanwhile.
        if (askRunningHost())
            return Claim::handedOver;
        QThread::msleep(100);
    }
    QTextStream(stderr) << "Another widget host holds " << m_lock.filePath()
                        << " but does not answer; not starting a second one\n";
    return Claim::handedOver;
}

void HostInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketName); // left by a host that crashed
    if (!m_server->listen(m_socketName))
        QTextStream(stderr) << "Cannot listen on " << m_socketName << ": "
                            << m_server->errorString()
                            << "; a second start will not find this host\n";
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so take them until none is left.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(galleryRequest))
                    emit galleryRequested();
                socket->disconnectFromServer();
            });
            // The server owns its sockets, so without this they would pile up for as long as the
            // host runs.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HostInstance::askRunningHost() const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(galleryRequest);
    // True means the request was written to the socket, not that the host has acted on it.
    return socket.waitForBytesWritten(1000);
}

} // namespace dunmarrow
