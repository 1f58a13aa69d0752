// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_WidgetExtension.h"

#include "Dunmarrow_WidgetBundle.h"

namespace dunmarrow {

// Hands the host the bundle's widget list, which is built anew on each call.
QList<std::shared_ptr<const WidgetDefinition>> Dunmarrow_WidgetExtension::widgets() const
{
    return Dunmarrow_WidgetBundle::body();
}

} // namespace dunmarrow
