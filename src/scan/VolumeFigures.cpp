// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeFigures.h"

#include "PrintLine.h"
#include "ScanError.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Block counts times the block size; a product beyond the signed 64-bit range saturates.
std::int64_t bytesOf(std::uint64_t blocks, std::uint64_t blockSize)
{
    std::uint64_t product = 0;
    // The multiplication can wrap, and a product that fits 64 unsigned bits can still be too large
    // for the signed result: 2^51 blocks of 4096 bytes make 2^63, one more than INT64_MAX.
    if (__builtin_mul_overflow(blocks, blockSize, &product) || product > INT64_MAX)
        return INT64_MAX;
    return std::int64_t(product);
}

// Reports a failure itself, so callers just pass the empty result on.
std::optional<struct statvfs> volumeStatus(const QString& path)
{
    struct statvfs status;
    std::memset(&status, 0, sizeof status);
    if (::statvfs(QFile::encodeName(path).constData(), &status) != 0) {
        printLine({"Error retrieveing volume information: ", path.toStdString()});
        return std::nullopt;
    }
    return status;
}

} // namespace

std::optional<QString> volumeLabel(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat status
    {
    };
    // QStorageInfo tells only whether a volume is valid, so this call comes first to get an errno
    // for the message.
    if (::stat(bytes.constData(), &status) != 0) {
        const std::string description = describeError(bytes.toStdString(), errno);
        printLine({"Error retrieving volume label: ", description});
        return std::nullopt;
    }
    // The file-system label where there is one, else the mount point path.
    const QStorageInfo volume(path);
    // Unlike a failed stat(), this case prints nothing.
    if (!volume.isValid())
        return std::nullopt;
    return volume.displayName();
}

std::optional<std::int64_t> availableBytes(const QString& path)
{
    const std::optional<struct statvfs> status = volumeStatus(path);
    if (!status)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for privileged users; POSIX counts it in units of
    // f_frsize, not f_bsize.
    return bytesOf(status->f_bavail, status->f_frsize);
}

std::optional<std::int64_t> totalBytes(const QString& path)
{
    const std::optional<struct statvfs> status = volumeStatus(path);
    if (!status)
        return std::nullopt;
    // Reserved blocks are included here, so total minus available can exceed the space in use.
    return bytesOf(status->f_blocks, status->f_frsize);
}
