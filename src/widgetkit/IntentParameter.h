// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <limits>

namespace dunmarrow {

// How the host lets the user edit a parameter.
enum class IntentControl
{
    stepper,
    checkBox
};

// One user-editable value of a widget's configuration. A stepper holds a qint64 within
// [minimum, maximum]; a check box holds a bool.
struct IntentParameter
{
    QString key;         // stable name the host stores the value under
    QString title;       // label shown in the editor
    QString description; // longer explanation; may be empty
    QVariant defaultValue;
    IntentControl control = IntentControl::checkBox;
    qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 maximum = std::numeric_limits<qint64>::max();
};

// A widget's configuration: its title and parameters in display order.
struct IntentDescription
{
    QString title;
    QList<IntentParameter> parameters;
};

// Values by parameter key, as the host stores and hands them to a provider.
using IntentValues = QVariantMap;

// Every declared parameter with a usable value: missing or unreadable values take the
// default, stepper values are clamped into their bounds, undeclared keys are dropped.
// Protects providers from hand-edited or outdated configuration files.
[[nodiscard]] IntentValues normalizedIntentValues(const IntentDescription& intent,
                                                  const IntentValues& values);

} // namespace dunmarrow
