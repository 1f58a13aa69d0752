// SPDX-License-Identifier: GPL-3.0-or-later
#include "QSettingsStore.h"

#include <QSettings>

namespace {

constexpr auto kOrganisation = "Dunmarrow";
constexpr auto kApplication = "Dunmarrow";

// The stored value, or an invalid QVariant when the key is missing or the file damaged.
QVariant storedValue(const QString& key)
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                             kApplication);
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(key);
}

std::optional<bool> parseFlag(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"yes" || text == u"on" || text == u"1")
        return true;
    if (text == u"false" || text == u"no" || text == u"off" || text == u"0")
        return false;
    return std::nullopt;
}

} // namespace

bool QSettingsStore::flag(const QString& key, bool defaultValue) const
{
    const QVariant value = storedValue(key);
    if (!value.isValid())
        return defaultValue;
    return parseFlag(value).value_or(defaultValue);
}

void QSettingsStore::setFlag(const QString& key, bool value)
{
    write(key, value);
}

std::optional<QByteArray> QSettingsStore::bytes(const QString& key) const
{
    const QVariant value = storedValue(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

void QSettingsStore::setBytes(const QString& key, const QByteArray& value)
{
    write(key, value);
}

void QSettingsStore::write(const QString& key, const QVariant& value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    settings.setValue(key, value);
    settings.sync();
    // A parse error of the old file is no write failure: the sync has just replaced it.
    m_writeError = settings.status() == QSettings::AccessError
                       ? QStringLiteral("Cannot write %1").arg(settings.fileName())
                       : QString();
}
