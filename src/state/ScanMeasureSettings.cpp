// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanMeasureSettings.h"

#include "SettingsStore.h"

#include <QtGlobal>

// Ties each settings key to the ScanOptions member it fills, so scanOptionsFrom needs no code per
// measure: it walks this table and copies each stored flag across. Another measure takes a row
// here and a larger array size in both the declaration and the definition.
const std::array<ScanMeasureSetting, 4>& scanMeasureSettings()
{
    static const std::array<ScanMeasureSetting, 4> settings{{
        {QStringLiteral("followLinksToFolders"),
         QT_TRANSLATE_NOOP("MainWindow", "Follow Links to Folders"), true,
         &ScanOptions::followLinks},
        {QStringLiteral("countHardLinksOnce"),
         QT_TRANSLATE_NOOP("MainWindow", "Count Hard Links Once"), false,
         &ScanOptions::hardLinksOnce},
        {QStringLiteral("showDiskUsage"), QT_TRANSLATE_NOOP("MainWindow", "Show Disk Usage"), false,
         &ScanOptions::diskUsage},
        {QStringLiteral("stayOnThisFileSystem"),
         QT_TRANSLATE_NOOP("MainWindow", "Stay on This File System"), false,
         &ScanOptions::oneFileSystem},
    }};
    return settings;
}

ScanOptions scanOptionsFrom(const SettingsStore& settings)
{
    ScanOptions options;
    // The member pointer picks the target: the showDiskUsage row, for example, writes
    // options.diskUsage.
    for (const ScanMeasureSetting& measure : scanMeasureSettings())
        options.*measure.option = settings.flag(measure.key, measure.defaultValue);
    return options;
}
