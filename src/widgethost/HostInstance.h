// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>

class QLocalServer;

namespace dunmarrow {

// Keeps one host per configuration file, since two would show every widget twice and
// overwrite each other's list. The first start holds a lock file beside the configuration
// and listens on a local socket in the user's runtime folder; a later start asks that host
// to bring its gallery forward and then ends. GUI thread only.
class HostInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostInstance)

public:
    explicit HostInstance(const QString& configFile, QObject* parent = nullptr);
    ~HostInstance() override;

    // True when this process is now the host for the file. False when a running host took
    // the request (or, after a few seconds without an answer, a line on stderr says so).
    [[nodiscard]] bool claim();

signals:
    // A later start asked for the gallery.
    void galleryRequested();

private:
    bool listen();
    [[nodiscard]] bool askRunningHost() const;

    QLockFile m_lock;
    QString m_socketName;
    QLocalServer* m_server = nullptr;
};

} // namespace dunmarrow
