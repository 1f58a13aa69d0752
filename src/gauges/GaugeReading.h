// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// How full a volume looks: red from 75 % used up to and including 100 %, yellow from 50 %
// below 75 %, green otherwise (emptier, or more free space reported than capacity).
// Neutral when no percentage can be formed.
enum class GaugeBand
{
    green,
    yellow,
    red,
    neutral
};

// What one capacity gauge shows.
struct GaugeReading
{
    double fill = 0;                    // shown percentage, clamped to 0...100 for the ring
    std::optional<std::int64_t> number; // shown percentage truncated toward zero, if any
    GaugeBand band = GaugeBand::neutral;

    friend bool operator==(const GaugeReading&, const GaugeReading&) = default;
};

// The band always follows the used percentage; the number and ring show the used
// percentage or, with `showPercentFull` false, the free one. A volume of capacity 0, or a
// percentage whose whole number does not fit 64 bits, reads as an empty neutral ring
// without a number.
[[nodiscard]] GaugeReading gaugeReading(std::int64_t totalSpace, std::int64_t freeSpace,
                                        bool showPercentFull);
