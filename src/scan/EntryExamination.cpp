// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryExamination.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

EntryStatus EntryStatus::of(const struct stat& status)
{
    return {std::uint64_t(status.st_dev),       std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),       std::int64_t(status.st_blocks),
            std::uint32_t(status.st_mode),      std::uint32_t(status.st_nlink),
            std::int64_t(status.st_mtim.tv_sec)};
}

int examineOpenFolder(int fd, EntryStatus& status, bool& mountRoot)
{
    struct statx extended
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &extended) == 0) {
        status = {std::uint64_t(makedev(extended.stx_dev_major, extended.stx_dev_minor)),
                  extended.stx_ino,
                  std::int64_t(extended.stx_size),
                  std::int64_t(extended.stx_blocks),
                  extended.stx_mode,
                  extended.stx_nlink,
                  std::int64_t(extended.stx_mtime.tv_sec)};
        mountRoot = !(extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) ||
                    (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        return 0;
    }
    struct stat plain
    {
    };
    if (errno != ENOSYS || ::fstat(fd, &plain) != 0)
        return errno;
    status = EntryStatus::of(plain);
    mountRoot = true;
    return 0;
}

namespace {

// Whether the link `name` leads to a folder (the directory test follows links).
bool leadsToFolder(int folderFd, const char* name)
{
    struct stat target
    {
    };
    return ::fstatat(folderFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

} // namespace

ExaminedEntry examineEntry(int folderFd, std::int8_t& searchable, std::string_view name,
                           unsigned char type, bool followLinks, bool full)
{
    ExaminedEntry result;
    const char* cName = name.data();
    if (!full && type == DT_DIR) {
        // Inside a folder without search permission nothing can be examined, so the stat
        // test finds no folder there; the listing's type must not say otherwise.
        if (searchable < 0)
            searchable = ::faccessat(folderFd, ".", X_OK, AT_EACCESS) == 0 ? 1 : 0;
        result.folder = searchable == 1;
        return result;
    }
    if (!full && type == DT_LNK) {
        result.viaLink = result.folder = followLinks && leadsToFolder(folderFd, cName);
        return result;
    }
    if (!full && type != DT_UNKNOWN)
        return result;
    result.measured = true;
    struct stat status
    {
    };
    if (::fstatat(folderFd, cName, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // Decide the directory test as a quick look would, so that what follows (and what
        // is reported) does not depend on how closely the entry was looked at.
        const int error = errno;
        result = type == DT_UNKNOWN
                     ? result
                     : examineEntry(folderFd, searchable, name, type, followLinks, false);
        result.measured = true;
        result.error = error;
        return result;
    }
    searchable = 1; // looking up a name in a folder takes search permission on it
    result.status = EntryStatus::of(status);
    result.folder = S_ISDIR(status.st_mode);
    if (followLinks && S_ISLNK(status.st_mode))
        result.viaLink = result.folder = leadsToFolder(folderFd, cName);
    return result;
}
