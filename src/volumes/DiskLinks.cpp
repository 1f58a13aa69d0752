// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskLinks.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Finds the udev link name, such as a label, that belongs to a mounted device. readDiskLinks
// resolves a folder of links and mountDeviceOf resolves a mount's source, both through
// canonicalPath and deviceNumberOf, so findDiskLink can compare their results directly. An empty
// path or a device number of 0 stands for "not known" throughout and must never count as a match.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray canonicalPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    // realpath allocated the buffer, so it is copied and then released with free.
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

dev_t deviceNumberOf(const QByteArray& path)
{
    struct stat info
    {
    };
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return 0;
    // st_rdev is the device a node stands for; st_dev would be the file system that holds the
    // node.
    return S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode) ? info.st_rdev : 0;
}

} // namespace

QByteArray unescapeUdevName(QByteArrayView name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Needs all four bytes of an escape: "\x20" gives 2 * 16 + 0 = 32, a space. Incomplete or
        // malformed ones are copied as they stand, and decoded bytes are not scanned again.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = hexValue(name[i + 2]);
            const int low = hexValue(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out.append(char(high * 16 + low));
                i += 3;
                continue;
            }
        }
        out.append(name[i]);
    }
    return out;
}

QList<DiskLink> readDiskLinks(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes findDiskLink's choice repeatable when several links
    // point to one device.
    std::sort(names.begin(), names.end());
    QList<DiskLink> links;
    for (const QByteArray& name : names) {
        const QByteArray target = canonicalPath(folder + '/' + name);
        // Drops links whose target does not resolve, such as dangling ones.
        if (!target.isEmpty())
            links.append({unescapeUdevName(name), target, deviceNumberOf(target)});
    }
    return links;
}

MountDevice mountDeviceOf(dev_t mountDevice, const QByteArray& source)
{
    MountDevice device;
    device.mountDevice = mountDevice;
    // Sources such as "tmpfs" are not paths, and realpath would look for them in the working
    // directory.
    if (source.startsWith('/')) {
        device.sourcePath = canonicalPath(source);
        device.sourceDevice = deviceNumberOf(device.sourcePath);
    }
    return device;
}

std::optional<QByteArray> findDiskLink(const QList<DiskLink>& links, const MountDevice& device)
{
    for (const DiskLink& link : links) {
        // Without the test for 0, a link to something other than a device would match any mount
        // whose source device is unknown.
        const bool sameDevice = link.device != 0 && (link.device == device.mountDevice ||
                                                     link.device == device.sourceDevice);
        const bool samePath = !device.sourcePath.isEmpty() && link.target == device.sourcePath;
        if (sameDevice || samePath)
            return link.name;
    }
    return std::nullopt;
}
