// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsStore.h"

#include <QHash>
#include <QVariant>

// Settings kept in memory only, for tests and for runs that must leave the user's files
// alone. Flags are stored as bools; setWriteError() makes every later write report that
// failure (the value is still kept).
class MemorySettingsStore final : public SettingsStore
{
public:
    [[nodiscard]] bool flag(const QString& key, bool defaultValue) const override
    {
        return m_values.value(key, defaultValue).toBool();
    }
    void setFlag(const QString& key, bool value) override { m_values.insert(key, value); }
    [[nodiscard]] std::optional<QByteArray> bytes(const QString& key) const override
    {
        if (!m_values.contains(key))
            return std::nullopt;
        return m_values.value(key).toByteArray();
    }
    void setBytes(const QString& key, const QByteArray& value) override
    {
        m_values.insert(key, value);
    }
    [[nodiscard]] QString lastWriteError() const override { return m_writeError; }

    void setWriteError(const QString& error) { m_writeError = error; }
    [[nodiscard]] bool contains(const QString& key) const { return m_values.contains(key); }

private:
    QHash<QString, QVariant> m_values;
    QString m_writeError;
};
