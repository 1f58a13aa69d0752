// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumesForFamily.h"

namespace dunmarrow {

// Cuts the volume list to what the widget size can show, keeping its order. Each limit is first
// lowered to the list's size, because QList::first() must not be asked for more elements than
// there are: three volumes in a medium widget stay three.
QList<VolumeInfo> volumesForFamily(const QList<VolumeInfo>& volumes, WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return volumes.first(std::min<qsizetype>(volumes.size(), 1));
    case WidgetFamily::systemMedium:
        return volumes.first(std::min<qsizetype>(volumes.size(), 4));
    case WidgetFamily::systemLarge:
        return volumes.first(std::min<qsizetype>(volumes.size(), 8));
    case WidgetFamily::systemExtraLarge:
        break;
    }
    return volumes;
}

} // namespace dunmarrow
