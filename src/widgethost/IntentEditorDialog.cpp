// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntentEditorDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace dunmarrow {

namespace {

// QSpinBox holds an int; wider bounds are narrowed to what it can show.
int toSpinValue(qint64 value)
{
    // Clamped before the cast: 5000000000 becomes 2147483647 instead of wrapping to an unrelated
    // number.
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

} // namespace

IntentEditorDialog::IntentEditorDialog(const IntentDescription& intent, const IntentValues& values,
                                       QWidget* parent)
    : QDialog(parent), m_form(new QFormLayout)
{
    setWindowTitle(intent.title);
    const IntentValues filled = normalizedIntentValues(intent, values);
    // Rows appear in the order the intent declares its parameters, since both add functions append
    // to the form.
    for (const IntentParameter& parameter : intent.parameters) {
        if (parameter.control == IntentControl::stepper)
            addStepper(parameter, filled.value(parameter.key));
        else
            addCheckBox(parameter, filled.value(parameter.key));
    }
    // Ok and Cancel only close the dialog with a result; nothing is stored here. The caller reads
    // values() once the dialog was accepted.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The form has no parent until this call hands it to the dialog's layout. The controls added
    // before were given the dialog as parent directly.
    layout->addLayout(m_form);
    layout->addWidget(buttons);
}

void IntentEditorDialog::addStepper(const IntentParameter& parameter, const QVariant& value)
{
    auto* spin = new QSpinBox(this);
    // The range must come before the value, because setValue clamps to the current range. With the
    // default of 0 to 99, a value of 500 would be cut to 99.
    spin->setRange(toSpinValue(parameter.minimum), toSpinValue(parameter.maximum));
    spin->setValue(toSpinValue(value.toLongLong()));
    spin->setToolTip(parameter.description);
    m_form->addRow(parameter.title, spin);
    m_controls.insert(parameter.key, spin);
}

void IntentEditorDialog::addCheckBox(const IntentParameter& parameter, const QVariant& value)
{
    auto* box = new QCheckBox(parameter.title, this);
    box->setChecked(value.toBool());
    // The box carries the title as its own text, so it takes the whole row with no label beside
    // it.
    m_form->addRow(box);
    if (!parameter.description.isEmpty()) {
        auto* description = new QLabel(parameter.description, this);
        description->setWordWrap(true);
        description->setForegroundRole(QPalette::PlaceholderText);
        m_form->addRow(description);
    }
    // Only the box is registered, not the description label, so values() finds one control per
    // key.
    m_controls.insert(parameter.key, box);
}

void IntentEditorDialog::setSubject(const QString& widgetName)
{
    // Replaces the intent's title set by the constructor.
    setWindowTitle(tr("Edit %1").arg(widgetName));
    const QString shown =
        windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    // Room for the title bar's buttons beside the text.
    constexpr int buttonRoom = 140;
    // A minimum, so the user cannot shrink the dialog below the title either: text 220 pixels wide
    // gives at least 360.
    setMinimumWidth(fontMetrics().horizontalAdvance(shown) + buttonRoom);
}

IntentValues IntentEditorDialog::values() const
{
    IntentValues result;
    // The hash has no fixed order, which does not matter because the result is looked up by key
    // too.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        // The number goes back as a qint64, the type the bounds are declared in, not as the spin
        // box's int.
        if (const auto* spin = qobject_cast<const QSpinBox*>(it.value()))
            result.insert(it.key(), QVariant::fromValue(qint64(spin->value())));
        else if (const auto* box = qobject_cast<const QCheckBox*>(it.value()))
            result.insert(it.key(), box->isChecked());
    }
    return result;
}

} // namespace dunmarrow
