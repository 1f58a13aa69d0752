// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// What the program knows about a kind of file system: the one table behind the scan's
// never-entered folders and the volume list's hidden mounts and left-out shares.
struct FileSystemKind
{
    std::string_view type; // the type name in the mount table, e.g. "proc"
    unsigned long magic;   // statfs f_type; 0 where statfs cannot tell it from another kind
    bool neverScanned;     // the kernel's virtual file systems: their "files" are not disk usage
    bool notAVolume;       // left out of the volume list: nothing a user thinks of as a disk
    bool smbShare;         // left out of the volume list as a network share
};

[[nodiscard]] std::span<const FileSystemKind> fileSystemKinds();
// The row for a mount table type name or a statfs magic number; nullptr for any other kind.
[[nodiscard]] const FileSystemKind* fileSystemKindOfType(std::string_view type);
[[nodiscard]] const FileSystemKind* fileSystemKindOfMagic(unsigned long magic);
