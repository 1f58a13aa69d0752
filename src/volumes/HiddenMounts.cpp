// SPDX-License-Identifier: GPL-3.0-or-later
#include "HiddenMounts.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 24> hiddenTypes{
    "proc",       "sysfs",   "devtmpfs",   "devpts",      "cgroup",  "cgroup2",
    "debugfs",    "tracefs", "securityfs", "pstore",      "bpf",     "configfs",
    "fusectl",    "mqueue",  "hugetlbfs",  "binfmt_misc", "autofs",  "efivarfs",
    "rpc_pipefs", "nsfs",    "tmpfs",      "ramfs",       "overlay", "squashfs",
};

constexpr std::array<std::string_view, 4> systemFolders{"/proc", "/sys", "/dev", "/run"};

bool isAtOrBelow(const QByteArray& path, std::string_view folder)
{
    const QByteArrayView prefix(folder.data(), qsizetype(folder.size()));
    return path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == '/');
}

bool isSystemPath(const QByteArray& mountPoint)
{
    if (isAtOrBelow(mountPoint, "/run/media"))
        return false;
    for (std::string_view folder : systemFolders) {
        if (isAtOrBelow(mountPoint, folder))
            return true;
    }
    return false;
}

bool isHiddenType(const QByteArray& fsType)
{
    const std::string_view type(fsType.constData(), size_t(fsType.size()));
    for (std::string_view hidden : hiddenTypes) {
        if (type == hidden)
            return true;
    }
    return false;
}

// A bind or subvolume mount shows part of a file system. The system root is the exception:
// btrfs installs mount "/" from a subvolume, and the system disk must not vanish.
bool isPartialView(const MountRecord& record)
{
    return record.root != "/" && record.mountPoint != "/";
}

} // namespace

bool isHiddenMount(const MountRecord& record)
{
    return isHiddenType(record.fsType) || isSystemPath(record.mountPoint) ||
           record.mountPoint.contains("/.") || isPartialView(record);
}

QList<MountRecord> visibleMounts(const QList<MountRecord>& table)
{
    QList<MountRecord> visible;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const MountRecord& record = table[i];
        bool covered = false;
        for (qsizetype later = i + 1; later < table.size() && !covered; ++later)
            covered = table[later].mountPoint == record.mountPoint;
        if (!covered && !isHiddenMount(record))
            visible.append(record);
    }
    return visible;
}
