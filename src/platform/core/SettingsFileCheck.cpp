// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFileCheck.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>

namespace {

// Checks the raw bytes first and lets QSettings parse the file only when they pass, since || stops
// at the first true.
bool hasForeignBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // 1 << 20 is 1048576, so a larger file has only its first MiB examined here.
    constexpr qint64 enough = 1 << 20;
    const QByteArray bytes = file.read(enough);
    if (bytes.contains('\0'))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return decoder.hasError();
}

} // namespace

bool isDamagedSettingsFile(const QString& path)
{
    return hasForeignBytes(path) ||
           QSettings(path, QSettings::IniFormat).status() == QSettings::FormatError;
}
