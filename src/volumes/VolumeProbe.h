// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiskLinks.h"
#include "MountTable.h"
#include "StorageFigures.h"

#include <optional>

// The label and UUID udev knows for the device behind a mount, as raw bytes.
struct DiskNames
{
    std::optional<QByteArray> label;
    std::optional<QByteArray> uuid;
};

// What the volume list asks the system about each mount. An interface so the list can
// be built from a captured table and made-up figures in tests.
class VolumeProbe
{
public:
    virtual ~VolumeProbe() = default;
    [[nodiscard]] virtual FiguresReading figures(const MountRecord& mount) const = 0;
    [[nodiscard]] virtual DiskNames diskNames(const MountRecord& mount) const = 0;
};

// The live system: statvfs on the mount point, names from the udev link folders, which
// are read once at construction. Use one object per listing so labels stay current.
class SystemVolumeProbe final : public VolumeProbe
{
public:
    // `diskFolder` holds the by-label and by-uuid folders; tests may point elsewhere.
    explicit SystemVolumeProbe(const QByteArray& diskFolder = "/dev/disk");

    [[nodiscard]] FiguresReading figures(const MountRecord& mount) const override;
    [[nodiscard]] DiskNames diskNames(const MountRecord& mount) const override;

private:
    QList<DiskLink> m_labels;
    QList<DiskLink> m_uuids;
};
