// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanOptions.h"

#include <QString>
#include <array>

class SettingsStore;

// The stored measures of the Scan menu, each a flag with its default. A scan takes them
// when it starts; a change applies from the next scan.
struct ScanMeasureSetting
{
    QString key;
    const char* title; // the menu entry's text (translated where it is shown)
    bool defaultValue;
    bool ScanOptions::*option;
};

[[nodiscard]] const std::array<ScanMeasureSetting, 4>& scanMeasureSettings();

// The measures stored in `settings`. GUI thread, as the store is.
[[nodiscard]] ScanOptions scanOptionsFrom(const SettingsStore& settings);
