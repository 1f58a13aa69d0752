// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShareBarDelegate.h"

#include "MapColumns.h"
#include "MapListModel.h"

#include <QApplication>
#include <QPainter>

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (!index.data(MapListModel::IsBarRole).toBool())
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter);

    const double fraction = index.data(Qt::DisplayRole).toDouble();
    const QString text = percentText(fraction);
    const int textWidth = option.fontMetrics.horizontalAdvance(QStringLiteral("100.0 %")) + 6;
    const QRect cell = option.rect.adjusted(3, 0, -3, 0);
    const QRect bar(cell.left(), cell.center().y() - 4, std::max(0, cell.width() - textWidth), 8);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(option.palette.color(QPalette::Mid));
    painter->drawRoundedRect(bar, 3, 3);
    painter->setBrush(option.palette.color(QPalette::Highlight));
    painter->drawRoundedRect(QRect(bar.topLeft(), QSize(int(bar.width() * fraction), bar.height())),
                             3, 3);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(bar.right(), cell.top(), textWidth, cell.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

QSize ShareBarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(MapListModel::IsBarRole).toBool())
        size.setWidth(option.fontMetrics.horizontalAdvance(QStringLiteral("100.0 %")) + 90);
    return size;
}
