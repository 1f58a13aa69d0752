// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MountTable.h"

// True for a mount a user does not think of as a volume: kernel and memory file systems,
// container layers and snap images, system mounts below /proc, /sys, /dev and /run (USB
// sticks under /run/media stay), mount points inside hidden folders ("/."), and bind or
// btrfs subvolume mounts, which show part of a file system (except at "/", which a btrfs
// install mounts from a subvolume).
[[nodiscard]] bool isHiddenMount(const MountRecord& record);

// The table without hidden mounts and without mounts covered by a later mount on the
// same mount point: the path now leads to the newer file system, so the older one's
// figures could not be read.
[[nodiscard]] std::vector<MountRecord> visibleMounts(const std::vector<MountRecord>& table);
