// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"

#include <QDateTime>
#include <QList>

namespace dunmarrow {

// One timeline entry: the volumes to show from date on, and which percentage to show.
struct SimpleEntry
{
    QDateTime date;
    QList<VolumeInfo> volumes;   // display order
    bool showPercentfull = true; // true: percent used; false: percent free
};

} // namespace dunmarrow
