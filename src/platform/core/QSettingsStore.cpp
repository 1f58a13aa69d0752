// SPDX-License-Identifier: GPL-3.0-or-later
#include "QSettingsStore.h"

#include "SettingsFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

namespace {

constexpr auto kOrganisation = "Dunmarrow";
constexpr auto kApplication = "Dunmarrow";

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

QSettingsStore::QSettingsStore()
    // Where QSettings keeps NativeFormat/UserScope on Linux; named here so the file can be
    // looked at before QSettings opens it.
    : m_filePath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/%1/%2.conf")
                     .arg(QLatin1String(kOrganisation), QLatin1String(kApplication)))
{
}

QSettingsStore::FileHealth QSettingsStore::health() const
{
    if (m_health)
        return *m_health;
    const QFileInfo info(m_filePath);
    m_health = FileHealth::sound;
    if (info.exists() && !info.isFile())
        m_health = FileHealth::notAFile;
    else if (info.exists() && isDamagedSettingsFile(m_filePath))
        m_health = FileHealth::damaged;
    if (*m_health == FileHealth::notAFile)
        QTextStream(stderr) << "The settings file " << m_filePath
                            << " is not a regular file; the default settings are used, and "
                               "saving a setting replaces it\n";
    else if (*m_health == FileHealth::damaged)
        QTextStream(stderr) << "The settings file " << m_filePath
                            << " could not be read; the default settings are used, and a copy "
                               "is kept as "
                            << m_filePath << ".damaged\n";
    return *m_health;
}

// The stored value, or an invalid QVariant when the key is missing or the file damaged.
QVariant QSettingsStore::storedValue(const QString& key) const
{
    if (health() != FileHealth::sound)
        return {};
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                             kApplication);
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(key);
}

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

// Moves the damaged file (or what stands in its place) out of the way, so the write
// starts afresh rather than merging into it.
void QSettingsStore::setAsideDamagedFile()
{
    const FileHealth found = health();
    if (found == FileHealth::sound)
        return;
    m_health = FileHealth::sound; // from now on the file is the one written here
    if (found == FileHealth::notAFile) {
        QFile::remove(m_filePath); // a FIFO or the like holds nothing to keep
        return;
    }
    const QString copy = m_filePath + QStringLiteral(".damaged");
    QFile::remove(copy);
    if (!QFile::rename(m_filePath, copy))
        QTextStream(stderr) << "Could not keep a copy of " << m_filePath << " as " << copy << '\n';
}

void QSettingsStore::write(const QString& key, const QVariant& value)
{
    setAsideDamagedFile();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    settings.setValue(key, value);
    settings.sync();
    // A parse error of the old file is no write failure: the sync has just replaced it.
    m_writeError = settings.status() == QSettings::AccessError
                       ? QStringLiteral("Cannot write %1").arg(settings.fileName())
                       : QString();
}
