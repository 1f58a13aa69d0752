// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeProbe.h"

// Answers the volume list's questions from the live system: figures are read at each request,
// while names come from link lists loaded once here.
SystemVolumeProbe::SystemVolumeProbe(const QByteArray& diskFolder)
    : m_labels(readDiskLinks(diskFolder + "/by-label")),
      m_uuids(readDiskLinks(diskFolder + "/by-uuid"))
{
}

FiguresReading SystemVolumeProbe::figures(const MountRecord& mount) const
{
    return readStorageFigures(QByteArray::fromStdString(mount.mountPoint));
}

DiskNames SystemVolumeProbe::diskNames(const MountRecord& mount) const
{
    // With no links at all no name can be found, so working out the device is skipped.
    if (m_labels.isEmpty() && m_uuids.isEmpty())
        return {};
    const MountDevice device = mountDeviceOf(mount.device, QByteArray::fromStdString(mount.source));
    return {findDiskLink(m_labels, device), findDiskLink(m_uuids, device)};
}
