// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"

#include <QStyledItemDelegate>

// Paints one result row of a FolderItemModel: its text, and below it a share bar sized
// against AppData.selectedDirectorySize, read at every paint. Rows at odd depth get a gray
// backdrop so that levels alternate. Every row has the same height, which lets a view lay
// out a long list without asking each row. GUI thread only; AppData must outlive it.
class FolderRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderRowDelegate)

public:
    static constexpr int kMargin = 3;
    static constexpr int kSpacing = 4;
    static constexpr qreal kRowBackdropOpacity = 0.2;

    explicit FolderRowDelegate(AppData& appData, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;

private:
    AppData& m_appData;
};
