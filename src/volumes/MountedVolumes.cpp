// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountedVolumes.h"

#include "FileSystemKinds.h"
#include "HiddenMounts.h"
#include "PrintLine.h"

#include <QFile>
#include <QSet>

namespace {

// Turns mount records into the user's volume list and finds the name for a single path. Listing
// passes the visible mounts one by one through the probe, first for figures and then for disk
// names, and filters the results by name and share type. The path lookup picks one record from the
// unfiltered table and names it by the same rule, so both give a mount the same name. The probe is
// the only way to the disks here, so another probe can replace the live system.
bool isSmbShare(std::string_view fsType)
{
    const FileSystemKind* kind = fileSystemKindOfType(fsType);
    return kind && kind->smbShare;
}

QString volumeId(const MountRecord& mount, const DiskNames& names)
{
    if (names.uuid && !names.uuid->isEmpty())
        return QStringLiteral("uuid:") + QString::fromUtf8(*names.uuid);
    // Without a UUID the source alone could repeat, so the mount point is added: "/dev/sda1 on
    // /media/usb".
    return QFile::decodeName(QByteArray::fromStdString(mount.source)) + QStringLiteral(" on ") +
           QFile::decodeName(QByteArray::fromStdString(mount.mountPoint));
}

QString volumeName(const MountRecord& mount, const DiskNames& names)
{
    if (names.label && !names.label->isEmpty())
        return QString::fromUtf8(*names.label);
    return QFile::decodeName(QByteArray::fromStdString(mount.mountPoint));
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
    // Checked before the disk names are asked, so a mount that is dropped here costs no name
    // lookup.
    if (reading.figures->total == 0 || mount.fsType.empty())
        return std::nullopt;
    const DiskNames names = probe.diskNames(mount);
    return VolumeInfo{volumeId(mount, names),
                      volumeName(mount, names),
                      reading.figures->total,
                      reading.figures->available,
                      mountPointUrl(QByteArray::fromStdString(mount.mountPoint)),
                      QString::fromStdString(mount.fsType)};
}

bool holds(std::string_view mountPoint, std::string_view path)
{
    // The root needs its own case: the test below would look for a second slash, at path[1], and
    // refuse "/home".
    if (mountPoint == "/")
        return path.starts_with('/');
    // The slash check keeps "/media/usb" from holding "/media/usb2/a". The index stays in range,
    // since a path that starts with the mount point but differs from it is longer.
    return path == mountPoint || (path.starts_with(mountPoint) && path[mountPoint.size()] == '/');
}

// The newest holding mount of the device, else the holding mount with the longest point.
const MountRecord* mountHolding(const std::vector<MountRecord>& table, std::string_view path,
                                dev_t device)
{
    const MountRecord* longest = nullptr;
    // Later records are newer mounts, so walking backwards makes the first device match the newest
    // one.
    for (auto it = table.crbegin(); it != table.crend(); ++it) {
        if (!holds(it->mountPoint, path))
            continue;
        if (it->device == device)
            return &*it;
        // Strictly longer, so of two mounts on the same point the newer, met first, is kept.
        if (!longest || it->mountPoint.size() > longest->mountPoint.size())
            longest = &*it;
    }
    return longest;
}

} // namespace

std::optional<QString> volumeNameAt(const std::vector<MountRecord>& table, const VolumeProbe& probe,
                                    std::string_view path, dev_t device)
{
    const MountRecord* mount = mountHolding(table, path, device);
    if (!mount)
        return std::nullopt;
    return volumeName(*mount, probe.diskNames(*mount));
}

QUrl mountPointUrl(const QByteArray& mountPoint)
{
    QString path = QFile::decodeName(mountPoint);
    if (!path.endsWith(u'/'))
        path += u'/';
    return QUrl::fromLocalFile(path);
}

QList<VolumeInfo> getMountedVolumes(const std::vector<MountRecord>& table, const VolumeProbe& probe)
{
    QList<VolumeInfo> volumes;
    QSet<QString> namesTaken;
    for (const MountRecord& mount : visibleMounts(table)) {
        std::optional<VolumeInfo> volume = volumeOf(mount, probe);
        // The share test comes after volumeOf, so an SMB share is still asked for its figures and
        // can print a failure line.
        if (!volume || namesTaken.contains(volume->name) || isSmbShare(mount.fsType))
            continue;
        namesTaken.insert(volume->name);
        // The name and URL must be used before the move below empties the volume.
        printLine(volume->url.toEncoded().toStdString());
        volumes.append(std::move(*volume));
    }
    return volumes;
}

QList<VolumeInfo> getMountedVolumes()
{
    const std::optional<std::string> text = readMountInfo();
    if (!text)
        return {};
    const SystemVolumeProbe probe;
    return getMountedVolumes(parseMountInfo(*text), probe);
}
