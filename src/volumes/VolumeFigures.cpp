// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeFigures.h"

#include "PrintLine.h"
#include "ScanError.h"
#include "StorageFigures.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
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
    if (::stat(bytes.constData(), &status) != 0) {
        const std::string description = describeError(bytes.toStdString(), errno);
        printLine({"Error retrieving volume label: ", description});
        return std::nullopt;
    }
    // The file-system label where there is one, else the mount point path.
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return std::nullopt;
    return volume.displayName();
}

std::optional<std::int64_t> availableBytes(const QString& path)
{
    const std::optional<StorageFigures> figures = volumeFigures(path);
    return figures ? std::optional(figures->available) : std::nullopt;
}

std::optional<std::int64_t> totalBytes(const QString& path)
{
    const std::optional<StorageFigures> figures = volumeFigures(path);
    return figures ? std::optional(figures->total) : std::nullopt;
}
