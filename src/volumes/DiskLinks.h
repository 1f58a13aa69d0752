// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <sys/types.h>

// One entry of a udev link folder such as /dev/disk/by-label: the link's name (the label
// or UUID) and the device it points to.
struct DiskLink
{
    QByteArray name;   // escapes undone: "My Stick", not "My\x20Stick"
    QByteArray target; // canonical path of the link's target, e.g. "/dev/sdb1"
    dev_t device = 0;  // the target's device number; 0 when it is not a device node
};

// What identifies the device behind one mount, from the mount table and the source path.
struct MountDevice
{
    dev_t mountDevice = 0;  // the device number of the mount (anonymous for btrfs)
    QByteArray sourcePath;  // canonical path of the mount source when it is a file
    dev_t sourceDevice = 0; // that file's device number when it is a device node
};

// Undoes udev's "\xNN" escapes in link names (udev writes a space in a label as "\x20").
[[nodiscard]] QByteArray unescapeUdevName(QByteArrayView name);

// Lists the links in `folder`, resolving each; an absent folder gives an empty list
// (containers and some minimal systems have no /dev/disk).
[[nodiscard]] QList<DiskLink> readDiskLinks(const QByteArray& folder);

// Resolves `source` (a mount table source such as "/dev/mapper/vg-home") when it names
// an existing file; otherwise only the mount's own device number is known.
[[nodiscard]] MountDevice mountDeviceOf(dev_t mountDevice, const QByteArray& source);

// The name of the first link that points to the mount's device: the same device number,
// or, for file systems that report an anonymous one (btrfs), the same source path.
[[nodiscard]] std::optional<QByteArray> findDiskLink(const QList<DiskLink>& links,
                                                     const MountDevice& device);
