// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the bare walk benchmarks: reads a folder with getdents64.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <vector>

// Calls visit(name, d_type) for every entry of the open folder `fd` but "." and "..", in
// listing order, until the listing ends or fails. The buffer lives on the heap, so visit
// may recurse deeply.
template <typename Visit> void forEachName(int fd, Visit&& visit)
{
    std::vector<char> buffer(32 * 1024);
    for (;;) {
        const ssize_t length = ::getdents64(fd, buffer.data(), buffer.size());
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
                continue;
            visit(name, entry->d_type);
        }
    }
}
