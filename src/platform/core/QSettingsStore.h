// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsStore.h"

// The user's settings in ~/.config/Dunmarrow/Dunmarrow.conf ($XDG_CONFIG_HOME honoured),
// through QSettings (organisation and application "Dunmarrow"; on Linux its native format is
// INI).
//
// Reading: a file QSettings cannot parse reads as if empty, so every key gets its default.
// A flag reads as true or false only when written as a boolean (true/false, yes/no, on/off
// or 1/0, any case, surrounding blanks ignored); any other text gives the default.
// Writing: every write is synced at once; QSettings replaces the file atomically (it writes
// a new file and renames it over the old one), so a crash never leaves half a file behind.
// Each call opens the settings afresh, so changes made by hand while the program runs are
// seen. GUI thread only.
class QSettingsStore final : public SettingsStore
{
public:
    QSettingsStore() = default;

    [[nodiscard]] bool flag(const QString& key, bool defaultValue) const override;
    void setFlag(const QString& key, bool value) override;
    [[nodiscard]] std::optional<QByteArray> bytes(const QString& key) const override;
    void setBytes(const QString& key, const QByteArray& value) override;
    [[nodiscard]] QString lastWriteError() const override { return m_writeError; }

private:
    void write(const QString& key, const QVariant& value);

    QString m_writeError;
};
