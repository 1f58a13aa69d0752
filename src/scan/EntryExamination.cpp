// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryExamination.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

EntryStatus EntryStatus::of(const struct stat& status)
{
    return {std::uint64_t(status.st_dev),  std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),  std::int64_t(status.st_blocks),
            std::uint32_t(status.st_mode), std::uint32_t(status.st_nlink)};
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

ExaminedEntry examineEntry(int folderFd, std::string_view name, unsigned char type,
                           bool followLinks, bool full)
{
    ExaminedEntry result;
    const char* cName = name.data();
    if (!full && type == DT_DIR) {
        // Inside a folder without search permission nothing can be examined, so the stat
        // test finds no folder there; the listing's type must not say otherwise.
        result.folder = ::faccessat(folderFd, ".", X_OK, AT_EACCESS) == 0;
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
        result =
            type == DT_UNKNOWN ? result : examineEntry(folderFd, name, type, followLinks, false);
        result.measured = true;
        result.error = error;
        return result;
    }
    result.status = EntryStatus::of(status);
    result.folder = S_ISDIR(status.st_mode);
    if (followLinks && S_ISLNK(status.st_mode))
        result.viaLink = result.folder = leadsToFolder(folderFd, cName);
    return result;
}
