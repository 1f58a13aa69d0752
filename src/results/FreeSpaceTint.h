// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <cstdint>
#include <optional>

// The free share in whole percent: both figures in single precision, divided, times 100,
// truncated toward zero. None when the total is 0 and no share can be formed.
[[nodiscard]] std::optional<std::int64_t> freePercent(std::int64_t available, std::int64_t total);

enum class FreeSpaceTint
{
    red,
    yellow,
    green
};
// Red below 26 %, yellow below 51 %, green from 51 % up.
[[nodiscard]] FreeSpaceTint freeSpaceTint(std::int64_t percent);
[[nodiscard]] QColor tintColor(FreeSpaceTint tint);
