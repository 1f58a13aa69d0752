// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeFigures.h"

#include "MountedVolumes.h"
#include "PrintLine.h"
#include "StorageFigures.h"
#include "SystemError.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// One statvfs reading per query, as the figures may change between two calls.
std::optional<StorageFigures> volumeFigures(const QString& path)
{
    const FiguresReading reading = readStorageFigures(QFile::encodeName(path));
    if (!reading.figures)
        printLine({"Error retrieveing volume information: ", path.toStdString()});
    return reading.figures;
}

} // namespace

std::optional<QString> volumeLabel(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat status
    {
    };
    // stat follows symbolic links, so the device number belongs to the target of the path, not to
    // the link.
    if (::stat(bytes.constData(), &status) != 0) {
        const std::string description = describeError(bytes.toStdString(), errno);
        printLine({"Error retrieving volume label: ", description});
        return std::nullopt;
    }
    // Named as the volume list names it: the file-system label, else the mount point.
    const std::optional<std::string> table = readMountInfo();
    if (!table)
        return std::nullopt;
    // Mount points are compared as text, so links must be resolved first: a link in /home to
    // /media/usb/a has to match "/media/usb". If realpath fails, the path is used as given, and
    // freeing the null result does nothing.
    char* resolved = ::realpath(bytes.constData(), nullptr);
    const std::string canonical = resolved ? std::string(resolved) : bytes.toStdString();
    std::free(resolved);
    // The temporary probe reads the disk links anew, so a changed label shows at the next call.
    return volumeNameAt(parseMountInfo(*table), SystemVolumeProbe(), canonical, status.st_dev);
}

std::optional<std::int64_t> availableBytes(const QString& path)
{
    const std::optional<StorageFigures> figures = volumeFigures(path);
    return figures ? std::optional(figures->available) : std::nullopt;
}

std::optional<std::int64_t> totalBytes(const QString& path)
{
    // This is a separate reading from the one in availableBytes, so the two numbers can come from
    // different moments.
    const std::optional<StorageFigures> figures = volumeFigures(path);
    return figures ? std::optional(figures->total) : std::nullopt;
}
