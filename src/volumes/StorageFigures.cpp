// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageFigures.h"

#include "SystemError.h"

#include <QFile>
#include <cerrno>
#include <limits>
#include <sys/statvfs.h>

namespace {

// Reads a file system's size and free space through statvfs and converts the block counts to
// signed byte counts, or returns the system's error as text.
std::int64_t bytesOf(std::uint64_t count, std::uint64_t unit)
{
    std::int64_t bytes = 0;
    // The builtin checks the exact product against the signed result: 2^51 blocks of 4096 bytes
    // make 2^63, one too many, and give 2^63 - 1.
    if (__builtin_mul_overflow(count, unit, &bytes))
        return std::numeric_limits<std::int64_t>::max();
    return bytes;
}

} // namespace

StorageFigures figuresFromBlocks(std::uint64_t blocks, std::uint64_t availableBlocks,
                                 std::uint64_t fragmentSize)
{
    return {bytesOf(blocks, fragmentSize), bytesOf(availableBlocks, fragmentSize)};
}

FiguresReading readStorageFigures(const QByteArray& path)
{
    struct statvfs info
    {
    };
    int result = 0;
    // A signal can interrupt the call; that is no failure of the volume, so it is asked again.
    do {
        result = ::statvfs(path.constData(), &info);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const std::string description = describeError(path.toStdString(), errno);
        return {std::nullopt, QFile::decodeName(QByteArray::fromStdString(description))};
    }
    return {figuresFromBlocks(info.f_blocks, info.f_bavail, info.f_frsize), {}};
}
