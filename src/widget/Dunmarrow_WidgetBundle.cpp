// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_WidgetBundle.h"

#include "Dunmarrow_Widget.h"

namespace dunmarrow {

// Builds the list of offered widgets, with a new Dunmarrow_Widget on each call.
QList<std::shared_ptr<const WidgetDefinition>> Dunmarrow_WidgetBundle::body()
{
    return {std::make_shared<Dunmarrow_Widget>()};
}

} // namespace dunmarrow
