// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetFamily.h"

namespace dunmarrow {

// What the host tells a provider about the place an entry will be drawn in.
struct TimelineContext
{
    WidgetFamily family = WidgetFamily::systemSmall;
    QSize displaySize = widgetFamilySize(WidgetFamily::systemSmall);

    [[nodiscard]] static TimelineContext forFamily(WidgetFamily family)
    {
        return {family, widgetFamilySize(family)};
    }
};

} // namespace dunmarrow
