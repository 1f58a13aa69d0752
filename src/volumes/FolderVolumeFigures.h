// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// What the information panel shows about the volume that holds the selected folder.
struct FolderVolumeFigures
{
    std::optional<QString> name; // none: neither the volume line nor the free-space line
    // Present only when the available bytes, the total bytes and the name (asked again)
    // all came back, in that order.
    struct FreeSpace
    {
        QString name;
        std::int64_t available = 0;
        std::int64_t total = 0;
    };
    std::optional<FreeSpace> freeSpace;

    friend bool operator==(const FolderVolumeFigures&, const FolderVolumeFigures&) = default;
};

// Asks the platform afresh: name, available bytes, total bytes, name again, stopping at
// the first that fails (each failure prints its own line). May block on a dead network
// mount: call it off the GUI thread.
[[nodiscard]] FolderVolumeFigures queryFolderVolume(const QString& path);
using FolderVolumeQuery = std::function<FolderVolumeFigures(const QString& path)>;
