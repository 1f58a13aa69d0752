// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapListModel.h"

#include "MapState.h"

// Presents the focused folder's children as a flat table without copying them: it keeps just the
// first child's tree index and a row count. Siblings have consecutive tree indexes, so a row and
// an entry convert by one addition or subtraction. Cells are worked out on request by the column's
// functions from the state. Both numbers hold for one tree and one focus, so signals from the
// state recompute them inside a model reset.
MapListModel::MapListModel(MapState& state, QList<MapColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_state(state), m_columns(std::move(columns))
{
    // The state emits these once its members are updated, so rebuild reads a matching tree and
    // focus.
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged})
        connect(&m_state, signal, this, &MapListModel::rebuild);
    rebuild();
}

void MapListModel::rebuild()
{
    beginResetModel();
    const FolderItem focus = m_state.focus();
    // With no result the focus is an invalid item, and the table is left without rows.
    const bool listed = focus.isValid() && focus.isFolder();
    m_first = listed ? m_state.tree()->node(focus.index()).firstChild : 0;
    m_rows = listed ? int(focus.childCount()) : 0;
    endResetModel();
}

void MapListModel::setColumns(QList<MapColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

int MapListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int MapListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MapListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const FolderItem item = m_state.item(m_first + std::uint32_t(index.row()));
    const MapColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return column.value(m_state, item);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case SortRole:
        return column.sortKey(m_state, item);
    case NodeRole:
        return QVariant::fromValue(item.index());
    case IsBarRole:
        return column.isBar;
    case Qt::ToolTipRole:
        return index.column() == 0 ? item.name() : QVariant();
    default:
        return {};
    }
}

QVariant MapListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return {};
    return m_columns[section].title;
}

int MapListModel::rowOf(std::uint32_t node) const
{
    // With m_first 40 and 3 rows, node 42 gives row 2 and node 43 gives -1.
    return node >= m_first && node < m_first + std::uint32_t(m_rows) ? int(node - m_first) : -1;
}
