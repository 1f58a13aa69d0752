// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetFamily.h"

namespace dunmarrow {

// Maps widget families to their sizes and configuration texts, and texts back to families. The way
// back has no table of its own but compares against widgetFamilyKey(), so both directions stay in
// step.
QSize widgetFamilySize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return {170, 170};
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    case WidgetFamily::systemExtraLarge:
        return {772, 382};
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return {170, 170};
}

QString widgetFamilyKey(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return QStringLiteral("systemSmall");
    case WidgetFamily::systemMedium:
        return QStringLiteral("systemMedium");
    case WidgetFamily::systemLarge:
        return QStringLiteral("systemLarge");
    case WidgetFamily::systemExtraLarge:
        return QStringLiteral("systemExtraLarge");
    }
    return {};
}

std::optional<WidgetFamily> widgetFamilyFromKey(const QString& key)
{
    // A family left out of allWidgetFamilies could be written but not read back.
    for (WidgetFamily family : allWidgetFamilies) {
        if (widgetFamilyKey(family) == key)
            return family;
    }
    return std::nullopt;
}

} // namespace dunmarrow
