// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The stored display settings the main windows follow, each a flag that defaults to on.
inline const QString kShowVolumesPanelKey = QStringLiteral("showVolumesPanel");
inline const QString kShowPercentFullKey = QStringLiteral("showPercentFull");
inline constexpr bool kDisplaySettingDefault = true;
