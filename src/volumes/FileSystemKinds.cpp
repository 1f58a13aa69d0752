// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSystemKinds.h"

#include <algorithm>
#include <array>
#include <linux/magic.h>

namespace {

// Magic numbers missing from older <linux/magic.h> headers.
constexpr unsigned long kRpcPipefsMagic = 0x67596969;
constexpr unsigned long kFuseCtlMagic = 0x65735543;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kConfigfsMagic = 0x62656570;

// type, magic, never scanned, not a volume, SMB share
constexpr std::array kKinds{
    // The kernel's own views of processes, devices and settings (/proc/kcore alone
    // reports 128 TB): never entered, never a volume.
    FileSystemKind{"proc", PROC_SUPER_MAGIC, true, true, false},
    FileSystemKind{"sysfs", SYSFS_MAGIC, true, true, false},
    // devtmpfs reports the tmpfs magic; the scan recognises it by its device instead.
    FileSystemKind{"devtmpfs", 0, true, true, false},
    FileSystemKind{"devpts", DEVPTS_SUPER_MAGIC, true, true, false},
    FileSystemKind{"cgroup", CGROUP_SUPER_MAGIC, true, true, false},
    FileSystemKind{"cgroup2", CGROUP2_SUPER_MAGIC, true, true, false},
    FileSystemKind{"debugfs", DEBUGFS_MAGIC, true, true, false},
    FileSystemKind{"tracefs", TRACEFS_MAGIC, true, true, false},
    FileSystemKind{"securityfs", SECURITYFS_MAGIC, true, true, false},
    FileSystemKind{"pstore", PSTOREFS_MAGIC, true, true, false},
    FileSystemKind{"bpf", BPF_FS_MAGIC, true, true, false},
    FileSystemKind{"configfs", kConfigfsMagic, true, true, false},
    FileSystemKind{"fusectl", kFuseCtlMagic, true, true, false},
    FileSystemKind{"mqueue", kMqueueMagic, true, true, false},
    FileSystemKind{"hugetlbfs", HUGETLBFS_MAGIC, true, true, false},
    FileSystemKind{"binfmt_misc", BINFMTFS_MAGIC, true, true, false},
    // An automount point's own folder; entering it would mount every share it serves.
    FileSystemKind{"autofs", AUTOFS_SUPER_MAGIC, true, true, false},
    FileSystemKind{"efivarfs", EFIVARFS_MAGIC, true, true, false},
    FileSystemKind{"rpc_pipefs", kRpcPipefsMagic, true, true, false},
    FileSystemKind{"nsfs", NSFS_MAGIC, true, true, false},
    // Memory and container layers: real files, so scanned, but no disk of the user's.
    FileSystemKind{"tmpfs", TMPFS_MAGIC, false, true, false},
    FileSystemKind{"ramfs", RAMFS_MAGIC, false, true, false},
    FileSystemKind{"overlay", OVERLAYFS_SUPER_MAGIC, false, true, false},
    FileSystemKind{"squashfs", SQUASHFS_MAGIC, false, true, false},
    // Windows shares under their Linux type names: left out of the volume list.
    FileSystemKind{"smbfs", 0, false, false, true},
    FileSystemKind{"cifs", 0, false, false, true},
    FileSystemKind{"smb3", 0, false, false, true},
};

} // namespace

std::span<const FileSystemKind> fileSystemKinds()
{
    return kKinds;
}

const FileSystemKind* fileSystemKindOfType(std::string_view type)
{
    const auto found =
        std::find_if(kKinds.begin(), kKinds.end(),
                     [type](const FileSystemKind& kind) { return kind.type == type; });
    return found == kKinds.end() ? nullptr : &*found;
}

const FileSystemKind* fileSystemKindOfMagic(unsigned long magic)
{
    if (magic == 0)
        return nullptr;
    const auto found =
        std::find_if(kKinds.begin(), kKinds.end(),
                     [magic](const FileSystemKind& kind) { return kind.magic == magic; });
    return found == kKinds.end() ? nullptr : &*found;
}
