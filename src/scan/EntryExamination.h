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

    [[nodiscard]] static EntryStatus of(const struct stat& status);
    [[nodiscard]] bool sameObject(const EntryStatus& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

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
[[nodiscard]] ExaminedEntry examineEntry(int folderFd, std::string_view name, unsigned char type,
                                         bool followLinks, bool full);
