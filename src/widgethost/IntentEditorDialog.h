// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IntentParameter.h"

#include <QDialog>
#include <QHash>

class QFormLayout;

namespace dunmarrow {

// Edits one widget's configuration, with a control per declared parameter: a spin box
// within the stepper's bounds, or a check box with its description below it.
class IntentEditorDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntentEditorDialog)

public:
    IntentEditorDialog(const IntentDescription& intent, const IntentValues& values,
                       QWidget* parent = nullptr);

    // Titles the dialog for the widget it edits, wide enough that the window manager
    // need not cut the title (it appends the application's name).
    void setSubject(const QString& widgetName);

    // The values as the controls now show them, by parameter key.
    [[nodiscard]] IntentValues values() const;

private:
    void addStepper(const IntentParameter& parameter, const QVariant& value);
    void addCheckBox(const IntentParameter& parameter, const QVariant& value);

    QHash<QString, QWidget*> m_controls;
    QFormLayout* m_form;
};

} // namespace dunmarrow
