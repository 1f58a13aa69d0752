// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderVolumeFigures.h"

#include "VolumeFigures.h"

FolderVolumeFigures queryFolderVolume(const QString& path)
{
    FolderVolumeFigures figures;
    figures.name = volumeLabel(path);
    if (!figures.name)
        return figures;
    const std::optional<std::int64_t> available = availableBytes(path);
    if (!available)
        return figures;
    const std::optional<std::int64_t> total = totalBytes(path);
    if (!total)
        return figures;
    // The name is asked a second time for the bar's title; it may have changed meanwhile.
    const std::optional<QString> name = volumeLabel(path);
    if (!name)
        return figures;
    figures.freeSpace = FolderVolumeFigures::FreeSpace{*name, *available, *total};
    return figures;
}
