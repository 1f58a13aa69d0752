// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapListView.h"

#include "MapListModel.h"
#include "MapState.h"
#include "ShareBarDelegate.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

// Shows the focused folder's children through a sorting proxy and keeps the view's selected row
// and the state's current entry in step. A selection made in the view goes to the state by
// takeSelection; a change in the state, or a model reset, comes back by showSelection. The
// m_syncing flag keeps the second path from setting off the first.
MapListView::MapListView(MapState& state, QList<MapColumn> columns, QWidget* parent)
    : QTreeView(parent), m_state(state), m_model(new MapListModel(state, std::move(columns), this)),
      m_sorted(new QSortFilterProxyModel(this))
{
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(MapListModel::SortRole);
    setModel(m_sorted);
    setItemDelegate(new ShareBarDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    sortByColumn(1, Qt::DescendingOrder);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setMinimumSectionSize(60);
    // Must follow setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MapListView::takeSelection);
    connect(&m_state, &MapState::selectionChanged, this, &MapListView::showSelection);
    // A reset drops the view's selection, so it is set again. Connected after setSourceModel, so
    // the proxy has handled the reset before rows are mapped through it.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MapListView::showSelection);
    connect(this, &QAbstractItemView::activated, this, &MapListView::activate);
}

void MapListView::setColumns(QList<MapColumn> columns)
{
    // Read before the list is moved away.
    const int count = int(columns.size());
    m_model->setColumns(std::move(columns));
    if (header()->sortIndicatorSection() >= count)
        sortByColumn(1, Qt::DescendingOrder);
}

void MapListView::showSelection()
{
    const std::optional<std::uint32_t> node = m_state.selection();
    const int row = node ? m_model->rowOf(*node) : -1;
    const QModelIndex index =
        row < 0 ? QModelIndex() : m_sorted->mapFromSource(m_model->index(row, 0));
    // Without the flag, selecting the row here would call select() and shrink a selection of
    // several entries to this one.
    m_syncing = true;
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void MapListView::takeSelection()
{
    if (m_syncing)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // An empty view selection leaves the state's selection as it is.
    if (!rows.isEmpty())
        m_state.select(rows.first().data(MapListModel::NodeRole).toUInt());
}

void MapListView::activate(const QModelIndex& index)
{
    const std::uint32_t node = index.data(MapListModel::NodeRole).toUInt();
    if (m_state.item(node).isFolder())
        m_state.setFocus(node);
    else
        emit activatedEntry(node);
}
