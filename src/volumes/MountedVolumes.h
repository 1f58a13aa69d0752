// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MountTable.h"
#include "VolumeInfo.h"
#include "VolumeProbe.h"

#include <optional>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Lists the mounted volumes a user cares about, in mount-table order, with their figures.
// Prints each accepted mount point as a file URL, one line on standard output, and
// "Error retrieving storage information for volume: ..." for a volume whose figures
// cannot be read. Reads the system afresh at every call; may block on a dead network
// mount, so never call it where a stall would freeze a window. Keeps no state: safe to call
// from any thread, also from two at once.
[[nodiscard]] QList<VolumeInfo> getMountedVolumes();

// The same from a given mount table and probe: hidden mounts are dropped, then each mount
// is asked for its figures and disk names. A volume is named by its label, else by its
// mount point; the first volume of a name wins; SMB shares ("smbfs", "cifs", "smb3") and
// volumes of capacity 0 are left out without taking their name.
[[nodiscard]] QList<VolumeInfo> getMountedVolumes(const std::vector<MountRecord>& table,
                                                  const VolumeProbe& probe);

// The mount point as a folder URL, "file:///media/usb/"; "file:///" for the root.
[[nodiscard]] QUrl mountPointUrl(const QByteArray& mountPoint);

// The name the volume list gives the mount that holds `path`, whose files are on `device`:
// its label, else its mount point. The mount is the newest one on that device whose mount
// point is `path` or a folder above it; failing that, the one with the longest such mount
// point. nullopt when no mount holds it.
[[nodiscard]] std::optional<QString> volumeNameAt(const std::vector<MountRecord>& table,
                                                  const VolumeProbe& probe, std::string_view path,
                                                  dev_t device);
