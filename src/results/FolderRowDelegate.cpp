// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderRowDelegate.h"

#include "FileSizeBarView.h"
#include "FolderItemModel.h"
#include "RoundedPanel.h"
#include "RowText.h"

#include <QPainter>

// Draws a row straight from the model's roles, a line of text above a share bar, with no widget of
// its own. paint() and sizeHint() each add up the same margins, font height, spacing and bar
// height, so a change to the layout has to be made in both.
FolderRowDelegate::FolderRowDelegate(AppData& appData, QObject* parent)
    : QStyledItemDelegate(parent), m_appData(appData)
{
}

void FolderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const qint64 size = index.data(FolderItemModel::SizeRole).toLongLong();
    const int depth = index.data(FolderItemModel::DepthRole).toInt();
    // The view uses one painter for many rows, so the font and pen set below must not leak into
    // the next.
    painter->save();
    if (depth % 2 == 1)
        painter->fillRect(option.rect, grayBackdrop(kRowBackdropOpacity));

    const QRect content = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int lineHeight = option.fontMetrics.height();
    const QRect textRect(content.left(), content.top(), content.width(), lineHeight);
    QString text = folderRowText(index.data(Qt::DisplayRole).toString(), size);
    if (index.data(FolderItemModel::RepeatedNameRole).toBool())
        text += QLatin1Char(' ') + tr("(hard link)");
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    // Eliding in the middle keeps both the start of the name and the end of the line, where the
    // hard link note stands.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideMiddle, textRect.width()));

    // QRect::bottom() is the last line inside the rect, hence the + 1: text at top 3 with height
    // 16 ends at 18, and the bar starts at 23.
    const QRect barRect(content.left(), textRect.bottom() + 1 + kSpacing, content.width(),
                        FileSizeBarView::kHeight);
    FileSizeBarView{size, m_appData.selectedDirectorySize()}.paint(*painter, barRect,
                                                                   option.widget);
    painter->restore();
}

QSize FolderRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    Q_UNUSED(index);
    const int height =
        2 * kMargin + option.fontMetrics.height() + kSpacing + FileSizeBarView::kHeight;
    // Without a width in the option, 200 keeps the hint from being empty.
    return {option.rect.width() > 0 ? option.rect.width() : 200, height};
}
