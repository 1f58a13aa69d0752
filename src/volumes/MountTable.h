// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The mount table without Qt: the scan engine reads it (VirtualFileSystems), and what
// dunmarrow-scan links must not pull in Qt. Callers that show these paths convert them.

// One line of the kernel's mount table (/proc/<pid>/mountinfo), escapes already undone.
// Paths are raw bytes as the kernel gives them; decode only for display.
struct MountRecord
{
    int mountId = 0;
    int parentId = 0;
    dev_t device = 0; // st_dev of files on this mount (anonymous 0:N for btrfs, nfs...)
    std::string root; // the folder of the file system seen at the mount point; "/" unless bind
    std::string mountPoint; // absolute path
    std::string fsType;     // "ext4", "fuse.sshfs"...
    std::string source;     // "/dev/sda1", "server:/export", "tmpfs"...

    friend bool operator==(const MountRecord&, const MountRecord&) = default;
};

// Parses mountinfo text into records in table order. Lines that do not have the shape
// "ID PARENT MAJ:MIN ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS" are
// skipped, so a damaged table yields fewer records, never a failure.
[[nodiscard]] std::vector<MountRecord> parseMountInfo(std::string_view text);

// Undoes the kernel's octal escapes ("\040" space, "\011" tab, "\012" line feed,
// "\134" backslash). A backslash not followed by three octal digits stays as it is.
[[nodiscard]] std::string unescapeMountField(std::string_view field);

// Reads this process's mount table; nullopt when the kernel does not provide one.
[[nodiscard]] std::optional<std::string> readMountInfo();
