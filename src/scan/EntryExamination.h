// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <sys/stat.h>

// The few fields of a stat result that a walk keeps per entry.
struct EntryStatus
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t blocks = 0; // 512-byte units
    std::uint32_t mode = 0;
    std::uint32_t links = 0;
    std::int64_t modified = 0; // seconds since the epoch

    [[nodiscard]] static EntryStatus of(const struct stat& status);
    [[nodiscard]] bool sameObject(const EntryStatus& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// The open folder `fd`'s own status, and whether it may be the root of a mount (true where
// the kernel cannot tell): only a mount root can be a folder met before on the same path.
// Returns 0 or the errno.
[[nodiscard]] int examineOpenFolder(int fd, EntryStatus& status, bool& mountRoot);

// What a walk knows of one listed entry once it has looked at it.
struct ExaminedEntry
{
    bool folder = false;   // a folder, or a link to one that the walk follows
    bool measured = false; // `status` (or `error`) is known
    bool viaLink = false;  // a link that leads to a folder
    int error = 0;         // errno of a failed lstat
    EntryStatus status;    // the entry itself, not a link's target
};

// Looks at entry `name` (NUL-terminated) of the open folder `folderFd`, listed with d_type
// `type`. Quick: only what the directory test needs (d_type spares the stat where it can).
// Full: also measures it (lstat) whatever its type. Links lead on only when `followLinks`.
// `searchable` caches, per folder, whether it grants search permission (-1: not asked yet;
// start each folder with -1), so a folder of many subfolders asks the kernel once, and not
// at all once a full look at another of its entries has succeeded.
[[nodiscard]] ExaminedEntry examineEntry(int folderFd, std::int8_t& searchable,
                                         std::string_view name, unsigned char type,
                                         bool followLinks, bool full);
