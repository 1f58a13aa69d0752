// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderView.h"

#include "FolderItemModel.h"
#include "FolderRowDelegate.h"

#include <QHeaderView>

FolderView::FolderView(AppData& appData, QWidget* parent)
    : QTreeView(parent), m_model(new FolderItemModel(appData, this))
{
    setModel(m_model);
    setItemDelegate(new FolderRowDelegate(appData, this));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    // One height for every row: lets the view lay out 100,000 rows without measuring each.
    setUniformRowHeights(true);
    setIndentation(indentation() + kExtraInset);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Only the arrow opens and closes a folder; a row's text has no action.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Rows sit on the window's own background, like the panels above them.
    QPalette rowsPalette = palette();
    rowsPalette.setColor(QPalette::Base, rowsPalette.color(QPalette::Window));
    setPalette(rowsPalette);
    // Bars are drawn against the total at paint time; a new total only needs a repaint.
    connect(&appData, &AppData::selectedDirectorySizeChanged, this,
            [this] { viewport()->update(); });
}

FolderView::~FolderView() = default;

void FolderView::setTree(std::shared_ptr<const FolderTree> tree)
{
    m_model->setTree(std::move(tree));
}
