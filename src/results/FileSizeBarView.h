// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QPainter;
class QRect;
class QWidget;

// A row's share bar: `fileSize` against `totalSize` (the scanned folder's total). A value
// object painted straight into a row, so a long list needs no widget per row.
struct FileSizeBarView
{
    // Progress-bar steps: fine enough for any bar width on screen, small enough for int.
    static constexpr int kSteps = 1 << 20;
    static constexpr int kHeight = 10;

    std::int64_t fileSize = 0;
    std::int64_t totalSize = 0;

    // Filled steps of kSteps. A total of 0 (nothing to share) gives an empty bar, a value
    // above its total (or a negative one) is clamped into the bar. The maximum handed to
    // a progress bar is always kSteps, never 0, which would turn it into a busy indicator.
    [[nodiscard]] int filledSteps() const;

    // Draws the bar with the widget's style into `rect`, centred vertically, kHeight tall.
    void paint(QPainter& painter, const QRect& rect, const QWidget* widget) const;
};
