// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationAppIntent.h"

#include <QCoreApplication>

namespace dunmarrow {

// Describes the widget's two settings to the host's editor and converts them to and from the
// host's key-value form. description() gives each key a title, a default and a control;
// fromValues() and values() use the same two keys, so what one writes the other reads back into
// the same field.
IntentDescription ConfigurationAppIntent::description()
{
    // The defaults come from the member initialisers, so the editor shows the same ones that
    // fromValues() falls back on.
    const ConfigurationAppIntent defaults;
    IntentParameter interval;
    interval.key = updateIntervalKey;
    interval.title =
        QCoreApplication::translate("ConfigurationAppIntent", "Update Interval (minutes)");
    interval.defaultValue = QVariant::fromValue(defaults.updateInterval);
    interval.control = IntentControl::stepper;
    // A timeline needs at least a minute; a day is the longest wait that makes sense.
    interval.minimum = 1;
    interval.maximum = 1440;

    IntentParameter percentFull;
    percentFull.key = showPercentFullKey;
    percentFull.title = QCoreApplication::translate("ConfigurationAppIntent", "Show Percent Full");
    percentFull.description = QCoreApplication::translate(
        "ConfigurationAppIntent",
        "Unchecked, values in the gauge will display the percentage of free space. Checked, "
        "it will display the percentage of used space.");
    percentFull.defaultValue = defaults.showPercentFull;
    percentFull.control = IntentControl::checkBox;

    return {title, {interval, percentFull}};
}

ConfigurationAppIntent ConfigurationAppIntent::fromValues(const IntentValues& values)
{
    ConfigurationAppIntent intent;
    // The check keeps 5 minutes when the key is absent. A missing value would convert to 0, and
    // Provider::timeline() makes no entries for an interval below 1.
    if (values.contains(updateIntervalKey))
        intent.updateInterval = values.value(updateIntervalKey).toLongLong();
    if (values.contains(showPercentFullKey))
        intent.showPercentFull = values.value(showPercentFullKey).toBool();
    return intent;
}

IntentValues ConfigurationAppIntent::values() const
{
    return {{updateIntervalKey, QVariant::fromValue(updateInterval)},
            {showPercentFullKey, showPercentFull}};
}

} // namespace dunmarrow
