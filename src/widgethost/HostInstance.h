// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstanceLock.h"

#include <QObject>

class QLocalServer;

namespace dunmarrow {

// Keeps one host per configuration file, since two would show every widget twice and
// overwrite each other's list. The first start holds an InstanceLock for the file and
// listens on a local socket beside the lock in the user's runtime folder; a later start
// asks that host to bring its gallery forward and then ends. GUI thread only.
class HostInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostInstance)

public:
    explicit HostInstance(const QString& configFile, QObject* parent = nullptr);
    ~HostInstance() override;

    enum class Claim
    {
        host,       // this process is now the host for the file
        handedOver, // a running host took the request (or, after a few seconds without an
                    // answer, a line on stderr says it holds the lock)
        failed      // the lock could not be taken; a line on stderr says why
    };
    [[nodiscard]] Claim claim();

signals:
    // A later start asked for the gallery.
    void galleryRequested();

private:
    void listen();
    [[nodiscard]] bool askRunningHost() const;

    InstanceLock m_lock;
    QString m_socketName;
    QLocalServer* m_server = nullptr;
};

} // namespace dunmarrow
