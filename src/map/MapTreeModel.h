// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MapColumns.h"

#include <QAbstractItemModel>
#include <QIcon>

class MapState;

// The focused folder's subtree as an item model: the folder's children are the top rows,
// each folder's children its child rows, in listing order, one column per MapColumn. It
// only adapts the tree: an index carries the entry's tree index, so nothing is copied per
// entry and a million-entry result costs nothing until rows are shown. A sorting proxy
// above it orders the rows (by SortRole). Follows the state: a new focus, result or edit
// resets it. GUI thread only; the state outlives it.
class MapTreeModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapTreeModel)

public:
    enum Role
    {
        SortRole = Qt::UserRole + 1,
        NodeRole,  // quint32, the entry's tree index
        IsBarRole, // bool: DisplayRole is a fraction to draw as a bar
    };

    MapTreeModel(MapState& state, QList<MapColumn> columns, QObject* parent = nullptr);

    [[nodiscard]] QModelIndex index(int row, int column,
                                    const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    // Replaces the columns (a reset, as a new focus is).
    void setColumns(QList<MapColumn> columns);
    [[nodiscard]] const QList<MapColumn>& columns() const { return m_columns; }
    // The first-column index of an entry below the focused folder; invalid for any other.
    [[nodiscard]] QModelIndex indexOf(std::uint32_t node) const;

private:
    void rebuild();
    [[nodiscard]] std::uint32_t nodeOf(const QModelIndex& index) const;
    [[nodiscard]] std::uint32_t rowOf(std::uint32_t node) const;
    [[nodiscard]] QIcon iconOf(const FolderItem& item) const;

    MapState& m_state;
    QList<MapColumn> m_columns;
    bool m_shown = false;    // a result with a focused folder is shown
    std::uint32_t m_top = 0; // the focused folder
    QIcon m_folderIcon;
    QIcon m_fileIcon;
    QIcon m_folderLinkIcon; // entries reached through a followed link
    QIcon m_fileLinkIcon;
    QIcon m_specialIcon;
};
