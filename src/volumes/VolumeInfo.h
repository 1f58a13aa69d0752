// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <cstdint>

// One mounted volume with its capacity figures; a plain value.
struct VolumeInfo
{
    QString id;   // "uuid:<fs uuid>" or a text built from device and mount point
    QString name; // file-system label, else the mount point path; unique in a list
    std::int64_t totalSpace = 0;
    std::int64_t freeSpace = 0; // bytes an unprivileged user can still write
    QUrl url;                   // the mount point (file URL)
    QString type;               // file-system type name, e.g. "ext4"

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};
