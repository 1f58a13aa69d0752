// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QVBoxLayout;
class SettingsStore;

// One settings tab: a check box bound to a stored flag (default true). Each time the page
// appears, and after each change, `apply` receives the stored value so the application
// state follows the setting. Does not own the store. GUI thread only.
class SettingsPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

public:
    SettingsPage(SettingsStore& settings, QString key, const QString& label,
                 std::function<void(bool)> apply, QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox* toggle() const { return m_toggle; }
    [[nodiscard]] bool storedValue() const;
    // Lays `widget` out below the check box.
    void addBelow(QWidget* widget);

signals:
    // After the stored value changed through the check box.
    void settingChanged(bool value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store(bool value);

    SettingsStore& m_settings;
    QString m_key;
    std::function<void(bool)> m_apply;
    QCheckBox* m_toggle;
    QVBoxLayout* m_form;
};
