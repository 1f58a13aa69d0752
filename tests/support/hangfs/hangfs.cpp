// SPDX-License-Identifier: GPL-3.0-or-later
// A file system that hangs, for the tests: "stuck" is a folder whose listing never ends,
// "hang.json" a file whose opening never ends; the root and their figures answer at once.
// Kill it (SIGKILL) to release whatever waits on it; the mount point then needs detaching.
//   dunmarrow-hangfs MOUNTPOINT
#define FUSE_USE_VERSION 31
#include <cerrno>
#include <cstring>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int getAttributes(const char* path, struct stat* status, fuse_file_info*)
{
    std::memset(status, 0, sizeof *status);
    if (std::strcmp(path, "/") == 0 || std::strcmp(path, "/stuck") == 0) {
        status->st_mode = S_IFDIR | 0755;
        status->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, "/hang.json") == 0) {
        status->st_mode = S_IFREG | 0644;
        status->st_nlink = 1;
        status->st_size = 100;
        return 0;
    }
    return -ENOENT;
}

[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

int openFolder(const char* path, fuse_file_info*)
{
    if (std::strcmp(path, "/stuck") == 0)
        hang();
    return 0;
}

int list(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
         fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        hang();
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "stuck", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "hang.json", nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int openFile(const char*, fuse_file_info*)
{
    hang();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    fuse_operations operations{};
    operations.getattr = &getAttributes;
    operations.opendir = &openFolder;
    operations.readdir = &list;
    operations.open = &openFile;
    // Foreground and multi-threaded, so one hanging call leaves the others answered.
    char foreground[] = "-f";
    char* args[] = {argv[0], foreground, argv[1], nullptr};
    return fuse_main(3, args, &operations, nullptr);
}
