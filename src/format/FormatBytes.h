// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The one rule for showing a byte count: decimal units up to TB, two decimals, a full
// stop as separator whatever the locale ("1.23 GB", "999 B", "-5 B"). The unit is chosen
// on the unrounded quotient, so 999 999 bytes reads "1000.00 KB".
[[nodiscard]] std::string formatBytes(std::int64_t bytes);
