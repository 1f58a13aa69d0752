// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

namespace dunmarrow {

namespace {

const QByteArray galleryRequest = QByteArrayLiteral("gallery\n");

// One socket per configuration file, named by a digest of its absolute path.
QString socketNameFor(const QString& configFile)
{
    const QByteArray path = QFileInfo(configFile).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/dunmarrow-widget-host-") +
           QString::fromLatin1(digest.left(16));
}

} // namespace

HostInstance::HostInstance(const QString& configFile, QObject* parent)
    : QObject(parent), m_lock(configFile + QStringLiteral(".lock")),
      m_socketName(socketNameFor(configFile))
{
    // Only a lock whose process is gone is stale, however long the host has run.
    m_lock.setStaleLockTime(0);
}

HostInstance::~HostInstance() = default;

bool HostInstance::claim()
{
    // Two starts at once: one wins the lock; the other waits for its socket.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (m_lock.tryLock(0))
            return listen();
        if (askRunningHost())
            return false;
        QThread::msleep(100);
    }
    QTextStream(stderr) << "Another widget host holds " << m_lock.fileName()
                        << " but does not answer; not starting a second one\n";
    return false;
}

bool HostInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketName); // left by a host that crashed
    if (!m_server->listen(m_socketName))
        QTextStream(stderr) << "Cannot listen on " << m_socketName << ": "
                            << m_server->errorString()
                            << "; a second start will not find this host\n";
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(galleryRequest))
                    emit galleryRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

bool HostInstance::askRunningHost() const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(galleryRequest);
    return socket.waitForBytesWritten(1000);
}

} // namespace dunmarrow
