// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

namespace dunmarrow {

// The first top-left position, reading rows from the top and each row from the left, where
// a widget of size fits inside area without coming closer than spacing to any occupied
// rectangle or the area's edge. When nothing fits, the area's top-left corner (inset by
// spacing): the widget then overlaps others rather than going off screen.
[[nodiscard]] QPoint firstFreePlace(const QRect& area, const QSize& size,
                                    const QList<QRect>& occupied, int spacing = 16);

// Whether a widget at rect can still be grabbed: some screen shows a piece of it at least
// grip pixels wide and high (or all of it, when it is smaller).
[[nodiscard]] bool isReachable(const QRect& rect, const QList<QRect>& screens, int grip = 48);

} // namespace dunmarrow
