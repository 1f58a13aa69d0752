// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// One running process per guarded file (a program's settings file): an advisory lock
// (flock) on a file of its own in the user's runtime folder ($XDG_RUNTIME_DIR, else the
// folder Qt falls back to, else the temporary folder), named by a digest of the guarded
// file's absolute path. Never "<guarded file>.lock": QSettings locks that name while it
// writes the file, and a process holding it would wait for itself. The kernel drops the
// lock when the process ends, however it ends, so a lock is never stale. Owned by one
// thread; the lock is held until destruction.
class InstanceLock
{
public:
    enum class Outcome
    {
        acquired,
        heldElsewhere, // by a running process
        failed         // the lock file could not be opened or locked; see error()
    };

    // program names the lock ("dunmarrow-widget-host"), so two programs may guard one file.
    InstanceLock(const QString& program, const QString& guardedFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    [[nodiscard]] Outcome tryAcquire();

    // "<runtime folder>/<program>-<digest>"; the lock file is this with ".lock" appended,
    // and a program may name its own local socket by it.
    [[nodiscard]] const QString& baseName() const { return m_baseName; }
    [[nodiscard]] QString filePath() const { return m_baseName + QStringLiteral(".lock"); }
    // "<lock file>: <system error>" after a failed attempt.
    [[nodiscard]] const std::string& error() const { return m_error; }

    // The user's runtime folder, created when missing.
    [[nodiscard]] static QString runtimeFolder();

private:
    QString m_baseName;
    std::string m_error;
    int m_fd = -1;
};
