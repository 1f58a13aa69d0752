// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShareBarDelegate.h"

#include "MapColumns.h"
#include "MapTreeModel.h"

#include <QApplication>
#include <QPainter>

// Paints a fraction as a rounded bar with its percentage to the right. paint() and sizeHint() both
// ask the index for IsBarRole and leave other cells to the base class. In a bar cell the style
// draws the background first, then come trough, fill and text.
std::pair<QColor, QColor> ShareBarDelegate::barColors(const QPalette& palette, bool selected)
{
    // Drawn from the text colour over whatever lies behind, so the trough shows on a light
    // and a dark base alike; on a selected row the highlight is the background, so the bar
    // takes the selected text's colour.
    QColor trough = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    trough.setAlphaF(0.22f);
    const QColor fill = palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
    return {trough, fill};
}

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (!index.data(MapTreeModel::IsBarRole).toBool())
        return QStyledItemDelegate::paint(painter, option, index);
    // The style still draws the row's background, but the text is emptied, or the raw value would
    // show behind the bar.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter);

    const double fraction = index.data(Qt::DisplayRole).toDouble();
    const QString text = percentText(fraction);
    // Measured on a full percentage rather than on this row's text, so the bars of a column end at
    // the same place.
    const int textWidth = option.fontMetrics.horizontalAdvance(QStringLiteral("100.0 %")) + 6;
    const QRect cell = option.rect.adjusted(3, 0, -3, 0);
    // A cell 106 wide with a textWidth of 46 leaves 100 inside the margins and a bar of 54. A
    // column narrower than the text gives a bar of width 0, not a negative one.
    const QRect bar(cell.left(), cell.center().y() - 4, std::max(0, cell.width() - textWidth), 8);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(barColors(option.palette, selected).first);
    painter->drawRoundedRect(bar, 3, 3);
    painter->setBrush(barColors(option.palette, selected).second);
    painter->drawRoundedRect(QRect(bar.topLeft(), QSize(int(bar.width() * fraction), bar.height())),
                             3, 3);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(bar.right(), cell.top(), textWidth, cell.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

QSize ShareBarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Of the 90 extra, paint() spends 6 on margins and 6 on the text's gap, which leaves a bar of
    // 78.
    if (index.data(MapTreeModel::IsBarRole).toBool())
        size.setWidth(option.fontMetrics.horizontalAdvance(QStringLiteral("100.0 %")) + 90);
    return size;
}
