// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IntentParameter.h"
#include "WidgetFamily.h"

#include <QPoint>
#include <QUuid>

namespace dunmarrow {

// A widget the user put on the desktop.
struct PlacedWidget
{
    QUuid id;
    QString kind;
    WidgetFamily family = WidgetFamily::systemSmall;
    QPoint position; // top-left, global screen coordinates
    IntentValues values;

    friend bool operator==(const PlacedWidget&, const PlacedWidget&) = default;
};

} // namespace dunmarrow
