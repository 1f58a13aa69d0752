// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GaugeReading.h"

#include <QColor>

// The colour of a gauge band. The dark-background variants are a little lighter, so red,
// yellow and green keep their contrast on either kind of panel; the light-background
// yellow is a deeper amber because a pale yellow number cannot be read on white.
[[nodiscard]] QColor gaugeBandColor(GaugeBand band, bool darkBackground);
