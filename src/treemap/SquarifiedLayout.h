// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <span>
#include <vector>

// The squarified treemap layout (Bruls, Huizing and van Wijk, 2000) of one level: splits
// `bounds` into one rectangle per size, each of area proportional to its size, filling
// rows along the shorter side while that keeps their worst aspect ratio from growing.
// `sizes` must be in descending order; sizes of 0 or less get an empty rectangle at the
// bounds' origin. Pure function, any thread.
[[nodiscard]] std::vector<QRectF> squarify(std::span<const double> sizes, const QRectF& bounds);

// The longer side over the shorter (1 for a square); 0 for an empty rectangle.
[[nodiscard]] double aspectRatio(const QRectF& rect);
