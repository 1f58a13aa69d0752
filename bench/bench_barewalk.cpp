// SPDX-License-Identifier: GPL-3.0-or-later
// For reference: a plain recursive getdents64 + fstatat walk that keeps nothing and
// prints the entry count and the apparent size. Recursive, one descriptor per level; for
// benchmark trees only.
#include "FolderNames.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::uint64_t g_entries = 0;
std::int64_t g_bytes = 0;

void walk(int fd)
{
    forEachName(fd, [fd](const char* name, unsigned char type) {
        ++g_entries;
        if (type == DT_DIR) {
            const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child >= 0) {
                walk(child);
                ::close(child);
            }
            return;
        }
        struct stat status;
        if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            g_bytes += status.st_size;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_barewalk FOLDER\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    walk(fd);
    std::printf("%" PRIu64 " entries, %" PRId64 " bytes\n", g_entries, g_bytes);
    return 0;
}
