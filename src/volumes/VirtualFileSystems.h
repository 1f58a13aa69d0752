// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <sys/types.h>
#include <vector>

// Recognises folders on the kernel's virtual file systems (proc, sysfs, devtmpfs, cgroup,
// ...), which a scan never enters: their "files" are not disk usage (/proc/kcore alone
// reports 128 TB). Asked only where the device number changes, so it costs one fstatfs
// per mount crossed. devtmpfs reports the tmpfs (or ramfs) magic number, so for those the device is
// looked up in /proc/self/mountinfo, read once per object.
// Not thread-safe; one object belongs to one walk.
class VirtualFileSystems
{
public:
    // True when the open folder `fd`, on device `device`, lies on a virtual file system.
    [[nodiscard]] bool contains(int fd, dev_t device);

private:
    [[nodiscard]] bool isDevtmpfs(dev_t device);

    std::optional<std::vector<dev_t>> m_devtmpfsDevices;
};
