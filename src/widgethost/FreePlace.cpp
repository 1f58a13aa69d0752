// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreePlace.h"

#include <algorithm>

namespace dunmarrow {

namespace {

// Finds a spot for a new widget and tells whether a placed one can still be grabbed.
// firstFreePlace() collects candidate left and top edges, sorts them and returns the first pair
// that fits() accepts. fits() demands the spacing on all sides, towards the area's edge as well as
// each occupied rectangle.
bool fits(const QRect& area, const QRect& candidate, const QList<QRect>& occupied, int spacing)
{
    if (!area.adjusted(spacing, spacing, -spacing, -spacing).contains(candidate))
        return false;
    const QRect padded = candidate.adjusted(-spacing, -spacing, spacing, spacing);
    return std::none_of(occupied.cbegin(), occupied.cend(),
                        [&](const QRect& other) { return padded.intersects(other); });
}

} // namespace

QPoint firstFreePlace(const QRect& area, const QSize& size, const QList<QRect>& occupied,
                      int spacing)
{
    // A free place always touches the area's edge or another widget's spacing, so only
    // those lines need trying.
    QList<int> xs{area.left() + spacing};
    QList<int> ys{area.top() + spacing};
    for (const QRect& other : occupied) {
        // QRect::right() is left + width - 1, hence the + 1. A widget at x 16 that is 100 wide has
        // right() 115, so with a spacing of 16 the next candidate is 132.
        xs.append(other.right() + 1 + spacing);
        ys.append(other.bottom() + 1 + spacing);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (int y : ys) {
        for (int x : xs) {
            if (fits(area, QRect(QPoint(x, y), size), occupied, spacing))
                return {x, y};
        }
    }
    return area.topLeft() + QPoint(spacing, spacing);
}

bool isReachable(const QRect& rect, const QList<QRect>& screens, int grip)
{
    // With a grip of 48, a widget of 30 by 200 needs 30 by 48 pixels showing. One screen must show
    // them all; pieces on two screens are not added up.
    const QSize needed = rect.size().boundedTo(QSize(grip, grip));
    return std::any_of(screens.cbegin(), screens.cend(), [&](const QRect& screen) {
        const QRect shown = screen.intersected(rect);
        return shown.width() >= needed.width() && shown.height() >= needed.height();
    });
}

} // namespace dunmarrow
