// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeBarView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

// Turns a size and its total into a fill level and lets the widget's style draw it as a progress
// bar. paint() asks filledSteps() afresh each time, so the bar follows whatever sizes the value
// holds.
int FileSizeBarView::filledSteps() const
{
    if (totalSize <= 0 || fileSize <= 0)
        return 0;
    if (fileSize >= totalSize)
        return kSteps;
    // Division in double gives the fraction that integers would lose: 1 of 4 bytes is 0.25, or
    // 262144 of the 1048576 steps.
    const double share = double(fileSize) / double(totalSize);
    return std::clamp(int(std::lround(share * kSteps)), 0, kSteps);
}

void FileSizeBarView::paint(QPainter& painter, const QRect& rect, const QWidget* widget) const
{
    QStyleOptionProgressBar option;
    if (widget)
        option.initFrom(widget);
    option.state |= QStyle::State_Horizontal;
    // QRect::center() rounds down, hence the + 1: in a rect of top 0 and height 10 the centre is
    // 4, and 4 - 5 + 1 = 0 keeps the bar inside.
    option.rect = QRect(rect.left(), rect.center().y() - kHeight / 2 + 1, rect.width(), kHeight);
    option.minimum = 0;
    option.maximum = kSteps;
    option.progress = filledSteps();
    option.textVisible = false;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Some styles draw a sliver of the fill even at nothing; an empty share is the bare groove.
    const auto element =
        option.progress > 0 ? QStyle::CE_ProgressBar : QStyle::CE_ProgressBarGroove;
    style->drawControl(element, &option, &painter, widget);
}
