// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MapColumns.h"

#include <QTreeView>
#include <string>
#include <vector>

class MapTreeModel;
class MapState;
class QSortFilterProxyModel;

// The tree list beside the map: the focused folder's subtree, sortable by every column (by
// size, largest first, to begin with), with the usual keys of a tree (arrows, Left and
// Right to collapse and expand, typing to jump to a name) and Ctrl/Shift to select several
// rows. Its selection is the state's, both ways: choosing rows selects the entries on the
// map, and an entry selected elsewhere is selected here, its folders expanded to show the
// current one. Enter or a double-click on a folder zooms into it, on a file activates it.
// GUI thread only.
class MapTreeView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapTreeView)

public:
    MapTreeView(MapState& state, QList<MapColumn> columns, QWidget* parent = nullptr);

    // Replaces the columns; a sort by a column that is gone falls back to size.
    void setColumns(QList<MapColumn> columns);
    // The name takes the room left; the other columns are as wide as what they show, the
    // bar as wide as the user left it.
    void fitColumns();
    [[nodiscard]] MapTreeModel& treeModel() const { return *m_model; }
    [[nodiscard]] QSortFilterProxyModel& sortedModel() const { return *m_sorted; }
    // The view's index of an entry below the focused folder (invalid for any other).
    [[nodiscard]] QModelIndex viewIndexOf(std::uint32_t node) const;
    // The entries of the expanded rows, to expand again after the model was reset.
    [[nodiscard]] std::vector<std::uint32_t> expandedNodes() const;
    void expandNodes(const std::vector<std::uint32_t>& nodes);

signals:
    void activatedEntry(std::uint32_t node); // a file was activated

private:
    // Selects the state's selection; `reveal` expands to the current entry and scrolls to it.
    void showSelection(bool reveal);
    void takeSelection();
    void activate(const QModelIndex& index);

    MapState& m_state;
    std::vector<std::vector<std::string>> m_expandedNames; // across an edit of the tree
    MapTreeModel* m_model;
    QSortFilterProxyModel* m_sorted;
    bool m_syncing = false;
};
