// SPDX-License-Identifier: GPL-3.0-or-later
#include "SquarifiedLayout.h"

#include <algorithm>
#include <limits>

namespace {

// The worst aspect ratio of a row of areas summing to `sum`, laid along a side `side` long,
// whose largest area is `largest` and smallest `smallest`.
double worstRatio(double largest, double smallest, double sum, double side)
{
    const double side2 = side * side;
    const double sum2 = sum * sum;
    return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

// Places areas[begin, end) as one row along the shorter side of `free`, and takes the
// row's strip off `free`.
void placeRow(std::span<const double> areas, std::size_t begin, std::size_t end, double rowSum,
              QRectF& free, std::vector<QRectF>& out)
{
    const bool vertical = free.width() >= free.height(); // the row is a column at the left
    const double side = vertical ? free.height() : free.width();
    const double room = vertical ? free.width() : free.height();
    const double thickness = side > 0 ? std::min(rowSum / side, room) : 0;
    double offset = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double length = rowSum > 0 ? side * areas[i] / rowSum : 0;
        out[i] = vertical ? QRectF(free.x(), free.y() + offset, thickness, length)
                          : QRectF(free.x() + offset, free.y(), length, thickness);
        offset += length;
    }
    if (vertical)
        free.setLeft(free.left() + thickness);
    else
        free.setTop(free.top() + thickness);
}

} // namespace

std::vector<QRectF> squarify(std::span<const double> sizes, const QRectF& bounds)
{
    std::vector<QRectF> out(sizes.size(), QRectF(bounds.topLeft(), QSizeF(0, 0)));
    double total = 0;
    std::size_t count = 0; // the positive sizes come first
    while (count < sizes.size() && sizes[count] > 0)
        total += sizes[count++];
    if (total <= 0 || bounds.isEmpty())
        return out;
    const double scale = bounds.width() * bounds.height() / total;
    std::vector<double> areas(count);
    for (std::size_t i = 0; i < count; ++i)
        areas[i] = sizes[i] * scale;

    QRectF free = bounds;
    for (std::size_t begin = 0; begin < count;) {
        const double side = std::min(free.width(), free.height());
        double rowSum = 0;
        double worst = std::numeric_limits<double>::infinity();
        std::size_t end = begin;
        for (; end < count; ++end) {
            const double ratio = worstRatio(areas[begin], areas[end], rowSum + areas[end], side);
            if (end > begin && ratio > worst)
                break;
            worst = ratio;
            rowSum += areas[end];
        }
        placeRow(areas, begin, end, rowSum, free, out);
        begin = end;
    }
    return out;
}

double aspectRatio(const QRectF& rect)
{
    const double shorter = std::min(rect.width(), rect.height());
    return shorter > 0 ? std::max(rect.width(), rect.height()) / shorter : 0;
}
