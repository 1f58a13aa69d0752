// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MapColumns.h"

#include <QAbstractTableModel>

class MapState;

// The children of the focused folder, one row each in listing order, one column per
// MapColumn. A sorting proxy above it orders the rows (by SortRole). Follows the state:
// a new focus, result or edit rebuilds the rows. GUI thread only; the state outlives it.
class MapListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapListModel)

public:
    enum Role
    {
        SortRole = Qt::UserRole + 1,
        NodeRole,  // quint32, the entry's tree index
        IsBarRole, // bool: DisplayRole is a fraction to draw as a bar
    };

    MapListModel(MapState& state, QList<MapColumn> columns, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    // Replaces the columns (a reset, as a new focus is).
    void setColumns(QList<MapColumn> columns);
    // The row of an entry of the focused folder, or -1.
    [[nodiscard]] int rowOf(std::uint32_t node) const;

private:
    void rebuild();

    MapState& m_state;
    QList<MapColumn> m_columns;
    std::uint32_t m_first = 0; // the focused folder's first child
    int m_rows = 0;
};
