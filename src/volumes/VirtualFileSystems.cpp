// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualFileSystems.h"

#include "MountTable.h"

#include <algorithm>
#include <array>
#include <linux/magic.h>
#include <sys/statfs.h>

namespace {

// Magic numbers missing from older <linux/magic.h> headers.
constexpr unsigned long kRpcPipefsMagic = 0x67596969;
constexpr unsigned long kFuseCtlMagic = 0x65735543;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kConfigfsMagic = 0x62656570;

constexpr std::array<unsigned long, 19> kVirtualMagics{
    PROC_SUPER_MAGIC,   SYSFS_MAGIC,    DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,      TRACEFS_MAGIC,  SECURITYFS_MAGIC,   PSTOREFS_MAGIC,     BPF_FS_MAGIC,
    kConfigfsMagic,     kFuseCtlMagic,  kMqueueMagic,       HUGETLBFS_MAGIC,    BINFMTFS_MAGIC,
    AUTOFS_SUPER_MAGIC, EFIVARFS_MAGIC, kRpcPipefsMagic,    NSFS_MAGIC};

// The devices of every devtmpfs mount in this process's mount table.
std::vector<dev_t> readDevtmpfsDevices()
{
    std::vector<dev_t> devices;
    const std::optional<QByteArray> table = readMountInfo();
    if (!table)
        return devices;
    for (const MountRecord& record : parseMountInfo(*table)) {
        if (record.fsType == "devtmpfs")
            devices.push_back(record.device);
    }
    return devices;
}

} // namespace

bool VirtualFileSystems::contains(int fd, dev_t device)
{
    struct statfs figures
    {
    };
    if (::fstatfs(fd, &figures) != 0)
        return false;
    const auto type = static_cast<unsigned long>(figures.f_type);
    if (std::find(kVirtualMagics.begin(), kVirtualMagics.end(), type) != kVirtualMagics.end())
        return true;
    return (type == TMPFS_MAGIC || type == RAMFS_MAGIC) && isDevtmpfs(device);
}

bool VirtualFileSystems::isDevtmpfs(dev_t device)
{
    if (!m_devtmpfsDevices)
        m_devtmpfsDevices = readDevtmpfsDevices();
    return std::find(m_devtmpfsDevices->begin(), m_devtmpfsDevices->end(), device) !=
           m_devtmpfsDevices->end();
}
