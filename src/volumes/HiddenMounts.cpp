// SPDX-License-Identifier: GPL-3.0-or-later
#include "HiddenMounts.h"

#include "FileSystemKinds.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kSystemFolders{"/proc", "/sys", "/dev", "/run"};

bool isAtOrBelow(std::string_view path, std::string_view folder)
{
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

bool isSystemPath(std::string_view mountPoint)
{
    if (isAtOrBelow(mountPoint, "/run/media"))
        return false;
    for (std::string_view folder : kSystemFolders) {
        if (isAtOrBelow(mountPoint, folder))
            return true;
    }
    return false;
}

bool isHiddenType(std::string_view fsType)
{
    const FileSystemKind* kind = fileSystemKindOfType(fsType);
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
           record.mountPoint.find("/.") != std::string::npos || isPartialView(record);
}

std::vector<MountRecord> visibleMounts(const std::vector<MountRecord>& table)
{
    std::vector<MountRecord> visible;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MountRecord& record = table[i];
        bool covered = false;
        for (std::size_t later = i + 1; later < table.size() && !covered; ++later)
            covered = table[later].mountPoint == record.mountPoint;
        if (!covered && !isHiddenMount(record))
            visible.push_back(record);
    }
    return visible;
}
