// SPDX-License-Identifier: GPL-3.0-or-later
#include "FamilyName.h"

#include <QCoreApplication>

namespace dunmarrow {

// Maps a widget size to its translated name, with "WidgetFamily" as the translation context of all
// four texts.
QString familyDisplayName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return QCoreApplication::translate("WidgetFamily", "Small");
    case WidgetFamily::systemMedium:
        return QCoreApplication::translate("WidgetFamily", "Medium");
    case WidgetFamily::systemLarge:
        return QCoreApplication::translate("WidgetFamily", "Large");
    case WidgetFamily::systemExtraLarge:
        return QCoreApplication::translate("WidgetFamily", "Extra Large");
    }
    // Reached only by a value outside the four sizes. Leaving out a default label lets compilers
    // warn when a new size has no name here.
    return {};
}

} // namespace dunmarrow
