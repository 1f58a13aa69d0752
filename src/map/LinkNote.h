// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

class MapState;

// For an entry reached through a followed link: which link and where it led, and where
// else the result shows the same file ("Through the link “alias”, which leads to /data/real;
// also shown at /home/u/real/x"). Empty for an entry shown once, outside any followed link.
[[nodiscard]] QString linkNote(const MapState& state, std::uint32_t node);
// Whether the entry was reached through a followed link (it or a folder above it is one).
[[nodiscard]] bool isThroughLink(const MapState& state, std::uint32_t node);
