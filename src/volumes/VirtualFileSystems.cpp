// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualFileSystems.h"

#include "FileSystemKinds.h"
#include "MountTable.h"

#include <algorithm>
#include <linux/magic.h>
#include <sys/statfs.h>

namespace {

// The devices of every devtmpfs mount in this process's mount table.
std::vector<dev_t> readDevtmpfsDevices()
{
    std::vector<dev_t> devices;
    const std::optional<std::string> table = readMountInfo();
    // The empty list is kept by the caller like any other, so the table is not tried again for
    // this object.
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
    // The tmpfs and ramfs rows are not marked neverScanned, so those magic numbers fall through to
    // the device test.
    if (const FileSystemKind* kind = fileSystemKindOfMagic(type); kind && kind->neverScanned)
        return true;
    return (type == TMPFS_MAGIC || type == RAMFS_MAGIC) && isDevtmpfs(device);
}

bool VirtualFileSystems::isDevtmpfs(dev_t device)
{
    // An empty optional means not read yet, while an empty list means read with no devtmpfs found;
    // only the first triggers a read.
    if (!m_devtmpfsDevices)
        m_devtmpfsDevices = readDevtmpfsDevices();
    return std::find(m_devtmpfsDevices->begin(), m_devtmpfsDevices->end(), device) !=
           m_devtmpfsDevices->end();
}
