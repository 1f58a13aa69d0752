// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Builds fixture trees on the real file system with raw-byte names, below a temporary
// folder. Removal goes through `rm -rf`, which copes with trees deeper and paths longer
// than QDir can remove.
class FixtureTree
{
public:
    FixtureTree() { m_dir.setAutoRemove(false); }
    // Removes in-process where it can: a fork while other threads run is what
    // ThreadSanitizer cannot follow.
    ~FixtureTree()
    {
        if (QDir(m_dir.path()).removeRecursively())
            return;
        QProcess::execute(QStringLiteral("chmod"),
                          {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir.path()});
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir.path()});
    }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    [[nodiscard]] std::string root() const { return QFile::encodeName(m_dir.path()).toStdString(); }
    [[nodiscard]] std::string path(const std::string& relative) const
    {
        return root() + "/" + relative;
    }

    void folder(const std::string& relative) const
    {
        QVERIFY2(::mkdir(path(relative).c_str(), 0755) == 0, relative.c_str());
    }
    void file(const std::string& relative, off_t size = 0) const
    {
        const int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY2(fd >= 0, relative.c_str());
        QVERIFY(::ftruncate(fd, size) == 0);
        ::close(fd);
    }
    void link(const std::string& target, const std::string& relative) const
    {
        QVERIFY2(::symlink(target.c_str(), path(relative).c_str()) == 0, relative.c_str());
    }
    void mode(const std::string& relative, mode_t mode) const
    {
        QVERIFY(::chmod(path(relative).c_str(), mode) == 0);
    }

    // `levels` nested folders named `name` below `relative`, each holding one file "f" of
    // `fileSize` bytes. Built through descriptors, so the depth and path length are free.
    void chain(const std::string& relative, int levels, const std::string& name,
               off_t fileSize) const
    {
        int fd = ::open(path(relative).c_str(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        for (int level = 0; level < levels; ++level) {
            QVERIFY(::mkdirat(fd, name.c_str(), 0755) == 0);
            const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            QVERIFY(next >= 0);
            fd = next;
            const int file = ::openat(fd, "f", O_WRONLY | O_CREAT, 0644);
            QVERIFY(file >= 0 && ::ftruncate(file, fileSize) == 0);
            ::close(file);
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_dir;
};
