// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IntentParameter.h"

#include <QString>

namespace dunmarrow {

// The widget's configuration as the user set it in the host's editor. The host stores the
// values per widget and fills one of these in for every snapshot and timeline request.
struct ConfigurationAppIntent
{
    static inline const QString title = QStringLiteral("Dunmarrow");
    static inline const QString updateIntervalKey = QStringLiteral("updateInterval");
    static inline const QString showPercentFullKey = QStringLiteral("showPercentFull");

    qint64 updateInterval = 5; // minutes
    bool showPercentFull = true;

    // The parameters in editor order, with titles, defaults and controls.
    [[nodiscard]] static IntentDescription description();
    // Missing values take their defaults; the values are not clamped here.
    [[nodiscard]] static ConfigurationAppIntent fromValues(const IntentValues& values);
    [[nodiscard]] IntentValues values() const;
};

} // namespace dunmarrow
