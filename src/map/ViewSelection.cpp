// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewSelection.h"

#include "MapState.h"

#include <algorithm>
#include <vector>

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
    // Rows that follow each other under one parent become one range: selecting all of a
    // folder of a million entries is then one range, where a range per row would make Qt
    // merge and compare selections one row at a time.
    std::vector<std::pair<QModelIndex, QModelIndex>> shown; // parent, row
    shown.reserve(state.selectedNodes().size());
    for (const std::uint32_t node : state.selectedNodes())
        if (const QModelIndex index = indexOf(node); index.isValid())
            shown.emplace_back(index.parent(), index);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.row() < b.second.row();
    });
    QItemSelection rows;
    for (std::size_t first = 0; first < shown.size();) {
        std::size_t last = first;
        while (last + 1 < shown.size() && shown[last + 1].first == shown[first].first &&
               shown[last + 1].second.row() == shown[last].second.row() + 1)
            ++last;
        rows.append(QItemSelectionRange(shown[first].second, shown[last].second));
        first = last + 1;
    }
    selection.select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const std::optional<std::uint32_t> current = state.selection();
    const QModelIndex currentIndex = current ? indexOf(*current) : QModelIndex();
    if (currentIndex.isValid())
        selection.setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    return currentIndex;
}
