// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsPage.h"

#include "DisplaySettings.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

SettingsPage::SettingsPage(SettingsStore& settings, QString key, const QString& label,
                           std::function<void(bool)> apply, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_key(std::move(key)), m_apply(std::move(apply)),
      m_toggle(new QCheckBox(label)), m_form(new QVBoxLayout(this))
{
    m_toggle->setChecked(storedValue());
    m_form->addStretch(1);
    m_form->addWidget(m_toggle, 0, Qt::AlignHCenter);
    m_form->addStretch(2);
    connect(m_toggle, &QCheckBox::toggled, this, &SettingsPage::store);
}

bool SettingsPage::storedValue() const
{
    return m_settings.flag(m_key, kDisplaySettingDefault);
}

void SettingsPage::addBelow(QWidget* widget)
{
    m_form->insertWidget(m_form->indexOf(m_toggle) + 1, widget, 0, Qt::AlignHCenter);
}

// Reads the store back rather than trusting `value`, so the state always mirrors what
// was actually stored.
void SettingsPage::store(bool value)
{
    m_settings.setFlag(m_key, value);
    const bool stored = storedValue();
    m_apply(stored);
    emit settingChanged(stored);
}

// The store may have changed behind the page (another window, the file edited): show the
// stored value again and bring the application state in line with it.
void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const bool stored = storedValue();
    {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(stored);
    }
    m_apply(stored);
    emit settingChanged(stored);
}
