// SPDX-License-Identifier: GPL-3.0-or-later
#include "GaugeReading.h"

#include <algorithm>
#include <cmath>

namespace {

GaugeBand bandOf(double usedPercent)
{
    if (usedPercent >= 75 && usedPercent <= 100)
        return GaugeBand::red;
    if (usedPercent >= 50 && usedPercent < 75)
        return GaugeBand::yellow;
    return GaugeBand::green;
}

std::optional<std::int64_t> wholeNumber(double percent)
{
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    const double truncated = std::trunc(percent);
    if (!std::isfinite(truncated) || truncated >= limit || truncated < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(truncated);
}

} // namespace

GaugeReading gaugeReading(std::int64_t totalSpace, std::int64_t freeSpace, bool showPercentFull)
{
    if (totalSpace == 0)
        return {};
    // The difference of two 64-bit counts may not fit 64 bits; 128 bits always holds it.
    const __int128 used = static_cast<__int128>(totalSpace) - freeSpace;
    const double total = static_cast<double>(totalSpace);
    const double usedPercent = static_cast<double>(used) / total * 100;
    const double freePercent = static_cast<double>(freeSpace) / total * 100;
    const double shown = showPercentFull ? usedPercent : freePercent;
    const std::optional<std::int64_t> number = wholeNumber(shown);
    if (!number)
        return {};
    return {std::clamp(shown, 0.0, 100.0), number, bandOf(usedPercent)};
}
