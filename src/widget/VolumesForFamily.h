// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"
#include "WidgetFamily.h"

#include <QList>

namespace dunmarrow {

// The leading volumes a widget of this size shows, in the given order: one for small, up
// to four for medium, up to eight for large, all of them for any larger size.
[[nodiscard]] QList<VolumeInfo> volumesForFamily(const QList<VolumeInfo>& volumes,
                                                 WidgetFamily family);

} // namespace dunmarrow
