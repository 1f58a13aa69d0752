// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>

// A mounted dunmarrow-hangfs (tests/support/hangfs): folder() holds "stuck", whose listing
// never ends, and "hang.json", whose opening never ends. Gone with the object: the helper is
// killed, which releases every call still waiting on it, and the mount point is detached.
// whyNot() says why it could not be mounted (no /dev/fuse, no fusermount); tests skip then.
class HangingMount
{
public:
    explicit HangingMount(const QString& helper)
    {
        if (helper.isEmpty()) {
            m_whyNot = QStringLiteral("the hanging file system was not built (no libfuse3)");
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
            m_whyNot = QStringLiteral("no /dev/fuse here, so no hanging file system");
            return;
        }
        m_mountPoint = m_dir.path() + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        m_helper.setProcessChannelMode(QProcess::MergedChannels);
        m_helper.start(helper, {m_mountPoint});
        QElapsedTimer waited;
        waited.start();
        while (!isMounted() && waited.elapsed() < 20000 && m_helper.state() != QProcess::NotRunning)
            QThread::msleep(20);
        if (!isMounted())
            m_whyNot = QStringLiteral("the hanging file system could not be mounted: ") +
                       QString::fromLocal8Bit(m_helper.readAll());
    }
    ~HangingMount()
    {
        m_helper.kill();
        m_helper.waitForFinished(10000);
        if (::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH) != 0)
            QProcess::execute(QStringLiteral("fusermount3"),
                              {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    }
    HangingMount(const HangingMount&) = delete;
    HangingMount& operator=(const HangingMount&) = delete;

    [[nodiscard]] const QString& whyNot() const { return m_whyNot; }
    [[nodiscard]] const QString& folder() const { return m_mountPoint; }

private:
    [[nodiscard]] bool isMounted() const
    {
        struct statfs figures
        {
        };
        constexpr long kFuseMagic = 0x65735546;
        return ::statfs(QFile::encodeName(m_mountPoint).constData(), &figures) == 0 &&
               long(figures.f_type) == kFuseMagic;
    }

    QTemporaryDir m_dir;
    QString m_mountPoint;
    QProcess m_helper;
    QString m_whyNot;
};
