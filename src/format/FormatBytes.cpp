// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBytes.h"

#include <array>
#include <charconv>

std::string formatBytes(std::int64_t bytes)
{
    struct Unit
    {
        double divisor;
        const char* suffix;
    };
    static constexpr std::array<Unit, 4> units{{
        {1e12, " TB"},
        {1e9, " GB"},
        {1e6, " MB"},
        {1e3, " KB"},
    }};
    const double x = static_cast<double>(bytes);
    for (const Unit& unit : units) {
        const double quotient = x / unit.divisor;
        if (quotient >= 1) {
            // to_chars is locale-free and rounds the exact binary value, ties to even,
            // exactly as printf's "%.2f" does in the C locale.
            std::array<char, 64> buffer{};
            auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), quotient,
                                           std::chars_format::fixed, 2);
            return std::string(buffer.data(), end) + unit.suffix;
        }
    }
    return std::to_string(bytes) + " B";
}
