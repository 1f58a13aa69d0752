// SPDX-License-Identifier: GPL-3.0-or-later
#include "HiddenMounts.h"

#include "FileSystemKinds.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kSystemFolders{"/proc", "/sys", "/dev", "/run"};

bool isAtOrBelow(const QByteArray& path, std::string_view folder)
{
    const QByteArrayView prefix(folder.data(), qsizetype(folder.size()));
    return path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == '/');
}

bool isSystemPath(const QByteArray& mountPoint)
{
    if (isAtOrBelow(mountPoint, "/run/media"))
        return false;
    for (std::string_view folder : kSystemFolders) {
        if (isAtOrBelow(mountPoint, folder))
            return true;
    }
    return false;
}

bool isHiddenType(const QByteArray& fsType)
{
    const FileSystemKind* kind =
        fileSystemKindOfType(std::string_view(fsType.constData(), size_t(fsType.size())));
    return kind && kind->notAVolume;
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
