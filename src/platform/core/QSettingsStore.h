// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsStore.h"

// The user's settings in ~/.config/Dunmarrow/Dunmarrow.conf ($XDG_CONFIG_HOME honoured),
// through QSettings (organisation and application "Dunmarrow"; on Linux its native format is
// INI).
//
// Reading: a file QSettings cannot parse (or holding NUL bytes or text that is not UTF-8)
// reads as if empty, so every key gets its default; standard error says so once, and
// before the first write replaces it a copy is kept beside it as "<file>.damaged". Something
// other than a regular file in its place (a FIFO) is never opened, so it cannot block the
// start; it is reported the same way and replaced by the first write.
// A flag reads as true or false only when written as a boolean (true/false, yes/no, on/off
// or 1/0, any case, surrounding blanks ignored); any other text gives the default.
// Writing: every write is synced at once; QSettings replaces the file atomically (it writes
// a new file and renames it over the old one), so a crash never leaves half a file behind.
// Each call opens the settings afresh, so changes made by hand while the program runs are
// seen. GUI thread only.
class QSettingsStore final : public SettingsStore
{
public:
    QSettingsStore();

    [[nodiscard]] bool flag(const QString& key, bool defaultValue) const override;
    void setFlag(const QString& key, bool value) override;
    [[nodiscard]] std::optional<QByteArray> bytes(const QString& key) const override;
    void setBytes(const QString& key, const QByteArray& value) override;
    [[nodiscard]] QString lastWriteError() const override { return m_writeError; }

private:
    enum class FileHealth
    {
        sound,
        damaged,
        notAFile
    };

    // Checked once, on first use; the report goes to stderr then.
    [[nodiscard]] FileHealth health() const;
    [[nodiscard]] QVariant storedValue(const QString& key) const;
    void setAsideDamagedFile();
    void write(const QString& key, const QVariant& value);

    QString m_filePath;
    mutable std::optional<FileHealth> m_health;
    QString m_writeError;
};
