// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntentParameter.h"

#include <algorithm>

namespace dunmarrow {

namespace {

// Builds a widget's values by walking its declared parameters and passing each stored value to the
// helper for its control. A key absent from the stored map arrives as an invalid QVariant, which
// both helpers turn into the default.
QVariant normalizedStepper(const IntentParameter& parameter, const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return parameter.defaultValue;
    // With bounds 1 and 10, a stored 25 becomes 10. The minimum must not exceed the maximum, as
    // std::clamp requires.
    return QVariant::fromValue(std::clamp(number, parameter.minimum, parameter.maximum));
}

QVariant normalizedCheckBox(const IntentParameter& parameter, const QVariant& value)
{
    // Settings files hand back "true"/"false" as text; anything else is not a flag.
    const QString text = value.toString().trimmed().toLower();
    // A stored number 1 reads as "1" here and takes the default, although toBool() would accept
    // it.
    if (value.typeId() == QMetaType::Bool || text == u"true" || text == u"false")
        return value.toBool();
    return parameter.defaultValue;
}

} // namespace

IntentValues normalizedIntentValues(const IntentDescription& intent, const IntentValues& values)
{
    IntentValues result;
    for (const IntentParameter& parameter : intent.parameters) {
        const QVariant value = values.value(parameter.key);
        result.insert(parameter.key, parameter.control == IntentControl::stepper
                                         ? normalizedStepper(parameter, value)
                                         : normalizedCheckBox(parameter, value));
    }
    return result;
}

} // namespace dunmarrow
