// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MapColumns.h"

#include <QTreeView>

class MapListModel;
class MapState;
class QSortFilterProxyModel;

// The list beside the map: the focused folder's children, sortable by every column (by
// size, largest first, to begin with). Its selection is the state's: choosing a row
// selects the entry on the map and the other way round. Enter or a double-click on a
// folder zooms into it, on a file activates it. GUI thread only.
class MapListView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapListView)

public:
    MapListView(MapState& state, QList<MapColumn> columns, QWidget* parent = nullptr);

    // Replaces the columns; a sort by a column that is gone falls back to size.
    void setColumns(QList<MapColumn> columns);
    [[nodiscard]] MapListModel& listModel() const { return *m_model; }
    [[nodiscard]] QSortFilterProxyModel& sortedModel() const { return *m_sorted; }

signals:
    void activatedEntry(std::uint32_t node); // a file was activated

private:
    void showSelection();
    void takeSelection();
    void activate(const QModelIndex& index);

    MapState& m_state;
    MapListModel* m_model;
    QSortFilterProxyModel* m_sorted;
    bool m_syncing = false;
};
