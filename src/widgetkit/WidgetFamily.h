// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace dunmarrow {

// The sizes a widget can be placed in.
enum class WidgetFamily
{
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge
};

inline constexpr std::array allWidgetFamilies{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                              WidgetFamily::systemLarge,
                                              WidgetFamily::systemExtraLarge};

// The widget's outer size in device-independent pixels (points).
[[nodiscard]] QSize widgetFamilySize(WidgetFamily family);

// A stable text for configuration files ("systemSmall", ...), and back; nullopt for a
// text that names no family.
[[nodiscard]] QString widgetFamilyKey(WidgetFamily family);
[[nodiscard]] std::optional<WidgetFamily> widgetFamilyFromKey(const QString& key);

} // namespace dunmarrow
