// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The user's stored settings: "savedFolderBookmark" (bytes), "showVolumesPanel" and
// "showPercentFull" (flags). GUI thread only. A missing, damaged or non-boolean flag reads
// as its default; a write reaches the disk atomically.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    [[nodiscard]] virtual bool flag(const QString& key, bool defaultValue) const = 0;
    virtual void setFlag(const QString& key, bool value) = 0;
    [[nodiscard]] virtual std::optional<QByteArray> bytes(const QString& key) const = 0;
    virtual void setBytes(const QString& key, const QByteArray& value) = 0;
    // Why the most recent write did not reach the disk; empty when it did.
    [[nodiscard]] virtual QString lastWriteError() const { return {}; }
};
