// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreeSpaceTint.h"

// Reduces free and total bytes to a whole percentage, and that to one of three colours. The tint
// is chosen from the truncated number: 25.9 % becomes 25 and is red, where rounding would make it
// yellow.
std::optional<std::int64_t> freePercent(std::int64_t available, std::int64_t total)
{
    if (total == 0)
        return std::nullopt;
    // Single precision on purpose: the percentage shown is the one this arithmetic gives.
    const float quotient = float(available) / float(total);
    const float percent = quotient * 100.0f;
    return std::int64_t(percent);
}

FreeSpaceTint freeSpaceTint(std::int64_t percent)
{
    if (percent < 26)
        return FreeSpaceTint::red;
    if (percent < 51)
        return FreeSpaceTint::yellow;
    return FreeSpaceTint::green;
}

QColor tintColor(FreeSpaceTint tint)
{
    switch (tint) {
    case FreeSpaceTint::red:
        return QColor(255, 59, 48);
    case FreeSpaceTint::yellow:
        return QColor(255, 204, 0);
    case FreeSpaceTint::green:
        // Green leaves the switch for the return below, so every path yields a colour.
        break;
    }
    return QColor(52, 199, 89);
}
