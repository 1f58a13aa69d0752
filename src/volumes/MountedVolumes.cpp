// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountedVolumes.h"

#include "PrintLine.h"

#include <HiddenMounts.h>
#include <QFile>
#include <QSet>

namespace {

bool isSmbShare(const QByteArray& fsType)
{
    return fsType == "smbfs" || fsType == "cifs" || fsType == "smb3";
}

QString volumeId(const MountRecord& mount, const DiskNames& names)
{
    if (names.uuid && !names.uuid->isEmpty())
        return QStringLiteral("uuid:") + QString::fromUtf8(*names.uuid);
    return QFile::decodeName(mount.source) + QStringLiteral(" on ") +
           QFile::decodeName(mount.mountPoint);
}

QString volumeName(const MountRecord& mount, const DiskNames& names)
{
    if (names.label && !names.label->isEmpty())
        return QString::fromUtf8(*names.label);
    return QFile::decodeName(mount.mountPoint);
}

// The volume of one visible mount, or nullopt when it is left out; prints the failure line.
std::optional<VolumeInfo> volumeOf(const MountRecord& mount, const VolumeProbe& probe)
{
    const FiguresReading reading = probe.figures(mount);
    if (!reading.figures) {
        printLine(
            {"Error retrieving storage information for volume: ", reading.error.toStdString()});
        return std::nullopt;
    }
    if (reading.figures->total == 0 || mount.fsType.isEmpty())
        return std::nullopt;
    const DiskNames names = probe.diskNames(mount);
    return VolumeInfo{volumeId(mount, names),          volumeName(mount, names),
                      reading.figures->total,          reading.figures->available,
                      mountPointUrl(mount.mountPoint), QString::fromUtf8(mount.fsType)};
}

} // namespace

QUrl mountPointUrl(const QByteArray& mountPoint)
{
    QString path = QFile::decodeName(mountPoint);
    if (!path.endsWith(u'/'))
        path += u'/';
    return QUrl::fromLocalFile(path);
}

QList<VolumeInfo> getMountedVolumes(const QList<MountRecord>& table, const VolumeProbe& probe)
{
    QList<VolumeInfo> volumes;
    QSet<QString> namesTaken;
    for (const MountRecord& mount : visibleMounts(table)) {
        std::optional<VolumeInfo> volume = volumeOf(mount, probe);
        if (!volume || namesTaken.contains(volume->name) || isSmbShare(mount.fsType))
            continue;
        namesTaken.insert(volume->name);
        printLine(volume->url.toEncoded().toStdString());
        volumes.append(std::move(*volume));
    }
    return volumes;
}

QList<VolumeInfo> getMountedVolumes()
{
    const std::optional<QByteArray> text = readMountInfo();
    if (!text)
        return {};
    const SystemVolumeProbe probe;
    return getMountedVolumes(parseMountInfo(*text), probe);
}
