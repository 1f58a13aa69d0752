// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <utility>

// Draws the cells of bar columns (MapTreeModel::IsBarRole) as a share bar with the
// percentage beside it; other cells as usual.
class ShareBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareBarDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The colours of a bar's trough and of its filled part.
    [[nodiscard]] static std::pair<QColor, QColor> barColors(const QPalette& palette,
                                                             bool selected);
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
};
