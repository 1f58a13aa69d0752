// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <sys/types.h>

// One line of the kernel's mount table (/proc/<pid>/mountinfo), escapes already undone.
// Paths are raw bytes as the kernel gives them; decode only for display.
struct MountRecord
{
    int mountId = 0;
    int parentId = 0;
    dev_t device = 0;      // st_dev of files on this mount (anonymous 0:N for btrfs, nfs...)
    QByteArray root;       // the folder of the file system seen at the mount point; "/" unless bind
    QByteArray mountPoint; // absolute path
    QByteArray fsType;     // "ext4", "fuse.sshfs"...
    QByteArray source;     // "/dev/sda1", "server:/export", "tmpfs"...

    friend bool operator==(const MountRecord&, const MountRecord&) = default;
};

// Parses mountinfo text into records in table order. Lines that do not have the shape
// "ID PARENT MAJ:MIN ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS" are
// skipped, so a damaged table yields fewer records, never a failure.
[[nodiscard]] QList<MountRecord> parseMountInfo(QByteArrayView text);

// Undoes the kernel's octal escapes ("\040" space, "\011" tab, "\012" line feed,
// "\134" backslash). A backslash not followed by three octal digits stays as it is.
[[nodiscard]] QByteArray unescapeMountField(QByteArrayView field);

// Reads this process's mount table; nullopt when the kernel does not provide one.
[[nodiscard]] std::optional<QByteArray> readMountInfo();
