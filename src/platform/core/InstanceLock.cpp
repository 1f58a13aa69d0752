// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLock.h"

#include "SystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& program, const QString& guardedFile)
{
    const QByteArray path = QFileInfo(guardedFile).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();
    m_baseName = runtimeFolder() + u'/' + program + u'-' + QString::fromLatin1(digest.left(16));
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock; the file stays, so no one locks a removed one
}

InstanceLock::Outcome InstanceLock::tryAcquire()
{
    if (m_fd >= 0)
        return Outcome::acquired;
    const QByteArray path = QFile::encodeName(filePath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = describeError(path.toStdString(), errno);
        return Outcome::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        m_error.clear();
        return Outcome::acquired;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return Outcome::heldElsewhere;
    m_error = describeError(path.toStdString(), error);
    return Outcome::failed;
}

QString InstanceLock::runtimeFolder()
{
    // Qt checks the folder's owner and mode, and falls back to a private folder of its own
    // when XDG_RUNTIME_DIR is unset.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
