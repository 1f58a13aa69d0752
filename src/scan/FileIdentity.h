// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <unordered_set>

// One file system object, as the kernel names it: device and inode.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash
{
    [[nodiscard]] std::size_t operator()(const FileIdentity& id) const noexcept
    {
        const std::uint64_t mixed =
            std::uint64_t(id.inode) * 0x9e3779b97f4a7c15ULL ^ std::uint64_t(id.device);
        return std::size_t(mixed ^ (mixed >> 29));
    }
};

// The objects a walk has already met once (folders entered through a link, files with
// several names). Not thread-safe.
using FileIdentitySet = std::unordered_set<FileIdentity, FileIdentityHash>;
