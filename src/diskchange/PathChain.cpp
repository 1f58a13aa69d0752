// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathChain.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Walks down a chain of folder names from its base and hands back the folder that holds the last
// one, open. openParent opens each folder relative to the one before it, compares the two by
// device and, through crossesMount, by mount id, and closes the upper one before going on. The
// last step is never opened or checked here; its name goes back with the descriptor, so the caller
// can act on it relative to that folder. A failure ends the walk with its descriptors closed and a
// translated sentence.
std::optional<std::uint64_t> mountIdOf(int fd)
{
    struct statx status
    {
    };
    // AT_EMPTY_PATH with an empty name asks about `fd` itself. The call can succeed without
    // filling in the mount id, so the mask is checked too; otherwise an unset id would be compared
    // as a real one.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 ||
        !(status.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    return status.stx_mnt_id;
}

QString nameText(const std::string& name)
{
    return QCoreApplication::translate("PathChain", "“%1”")
        .arg(shownPath(QByteArray::fromStdString(name)));
}

QString stepRefusal(const std::string& name, int error)
{
    // ELOOP comes from openParent, which puts it in place of ENOTDIR once it has seen that the
    // name is a link.
    if (error == ELOOP)
        return QCoreApplication::translate(
                   "PathChain", "The folder %1 on the way is now a link; the scan saw a folder "
                                "there, so nothing is done through it.")
            .arg(nameText(name));
    if (error == ENOTDIR)
        return QCoreApplication::translate("PathChain", "%1 on the way is no longer a folder.")
            .arg(nameText(name));
    return QCoreApplication::translate("PathChain",
                                       "The folder %1 on the way cannot be opened: %2.")
        .arg(nameText(name), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

bool crossesMount(int parent, int child)
{
    const auto above = mountIdOf(parent);
    const auto below = mountIdOf(child);
    return above && below && *above != *below;
}

std::optional<OpenedParent> openParent(const PathChain& chain, QString* why)
{
    const auto fail = [&](const QString& text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    // Without a step there is no parent to open, and steps.back() at the end needs at least one.
    if (chain.steps.empty())
        return fail(QCoreApplication::translate("PathChain", "It is the scanned folder itself."));
    // The base is opened as the scan opened it: the folder the user chose, or the target the
    // scan recorded for a followed link (a path without links, as the kernel gave it).
    int fd = ::open(chain.base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(QCoreApplication::translate("PathChain", "%1 cannot be opened: %2.")
                        .arg(shownPath(QByteArray::fromStdString(chain.base)),
                             QString::fromLocal8Bit(std::strerror(errno))));
    // Stops short of the last step: for "a", "b", "c" it opens "a" and "b" and returns "b" with
    // the name "c". A single step leaves the base itself as the parent.
    for (std::size_t i = 0; i + 1 < chain.steps.size(); ++i) {
        const PathChain::Step& step = chain.steps[i];
        const int next =
            ::openat(fd, step.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // Kept at once, since the fstatat and close below may overwrite errno.
            int error = errno;
            // O_DIRECTORY answers a link with "not a folder"; say what it is.
            struct stat what
            {
            };
            if (error == ENOTDIR &&
                ::fstatat(fd, step.name.c_str(), &what, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(what.st_mode))
                error = ELOOP;
            ::close(fd);
            return fail(stepRefusal(step.name, error));
        }
        struct stat above
        {
        };
        struct stat below
        {
        };
        // A failed fstat counts as a mount, so doubt refuses the way. Where the scan itself
        // crossed to another device, neither the device nor the mount id is compared. Both
        // descriptors must still be open here.
        const bool moved =
            ::fstat(fd, &above) != 0 || ::fstat(next, &below) != 0 ||
            (!step.otherDevice && (above.st_dev != below.st_dev || crossesMount(fd, next)));
        ::close(fd);
        // From here `fd` is the only open descriptor, so the refusal below has just one to close.
        fd = next;
        if (moved) {
            ::close(fd);
            return fail(QCoreApplication::translate(
                            "PathChain", "Something was mounted on the folder %1 after the scan; "
                                         "nothing is done through it.")
                            .arg(nameText(step.name)));
        }
    }
    return OpenedParent{fd, chain.steps.back().name};
}
