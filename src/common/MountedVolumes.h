// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"

// Lists the mounted volumes a user cares about, in mount-table order, with their figures.
// Prints each accepted mount point as a file URL, one line on standard output, and
// "Error retrieving storage information for volume: ..." for a volume whose figures
// cannot be read. Reads the system afresh at every call; may block on a dead network
// mount, so never call it where a stall would freeze a window.
[[nodiscard]] QList<VolumeInfo> getMountedVolumes();
