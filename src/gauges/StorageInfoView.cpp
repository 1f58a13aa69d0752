// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageInfoView.h"

#include "VolumeCellView.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
constexpr int kRowSpacing = 10;
}

StorageInfoView::StorageInfoView(QList<VolumeInfo> volumes, int columns, bool showPercentFull,
                                 QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // As tall as its rows: extra height belongs to the owner's layout, not between rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes after the layout is installed, because rebuild() puts the grid into layout().
    setVolumes(std::move(volumes), columns, showPercentFull);
}

void StorageInfoView::setVolumes(QList<VolumeInfo> volumes, int columns, bool showPercentFull)
{
    m_volumes = std::move(volumes);
    // rebuild() divides by this count, so 0 or a negative number becomes 1 before it runs.
    m_columns = std::max(columns, 1);
    m_showPercentFull = showPercentFull;
    rebuild();
}

QList<const VolumeCellView*> StorageInfoView::cells() const
{
    QList<const VolumeCellView*> cells;
    if (!m_grid)
        return cells;
    // Each cell is a direct child of m_grid, created in list order, which the search keeps.
    for (const VolumeCellView* cell :
         m_grid->findChildren<const VolumeCellView*>(Qt::FindDirectChildrenOnly))
        cells.append(cell);
    return cells;
}

void StorageInfoView::rebuild()
{
    // Takes the old cells with it, so pointers from an earlier cells() call dangle afterwards; on
    // the first run this is null and does nothing.
    delete m_grid;
    m_grid = new QWidget(this);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(kRowSpacing);
    for (int column = 0; column < m_columns; ++column)
        grid->setColumnStretch(column, 1);
    for (qsizetype i = 0; i < m_volumes.size(); ++i) {
        auto* cell = new VolumeCellView(m_volumes[i], m_showPercentFull, m_grid);
        // Fills row by row: with 4 columns, volume 5 lands in row 1, column 1.
        grid->addWidget(cell, int(i / m_columns), int(i % m_columns), Qt::AlignCenter);
    }
    layout()->addWidget(m_grid);
    // A child added to a parent already on screen starts hidden, as happens on later setVolumes()
    // calls.
    m_grid->show();
}
