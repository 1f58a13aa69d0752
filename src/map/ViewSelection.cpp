// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewSelection.h"

#include "MapState.h"

void takeViewSelection(MapState& state, const QItemSelectionModel& selection, int nodeRole)
{
    std::vector<std::uint32_t> nodes;
    const QModelIndexList rows = selection.selectedRows();
    nodes.reserve(std::size_t(rows.size()));
    for (const QModelIndex& row : rows)
        nodes.push_back(row.data(nodeRole).toUInt());
    const QModelIndex current = selection.currentIndex();
    std::optional<std::uint32_t> currentNode;
    if (current.isValid() && selection.isRowSelected(current.row(), current.parent()))
        currentNode = current.siblingAtColumn(0).data(nodeRole).toUInt();
    else if (!nodes.empty())
        currentNode = nodes.back();
    state.setSelection(std::move(nodes), currentNode);
}

QModelIndex showStateSelection(const MapState& state, QItemSelectionModel& selection,
                               const std::function<QModelIndex(std::uint32_t)>& indexOf)
{
    QItemSelection rows;
    for (const std::uint32_t node : state.selectedNodes())
        if (const QModelIndex index = indexOf(node); index.isValid())
            rows.select(index, index);
    selection.select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const std::optional<std::uint32_t> current = state.selection();
    const QModelIndex currentIndex = current ? indexOf(*current) : QModelIndex();
    if (currentIndex.isValid())
        selection.setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    return currentIndex;
}
