// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <vector>

class MapState;

// A flat list of entries of the shown result (the largest files, search matches, files of
// one type or age), one row each: Name (with its icon), Size, Modified, Path. A sorting
// proxy above it orders the rows (by SortRole). The list is set whole; it holds tree
// indices, so whoever sets it sets it again after the result changes.
// GUI thread only; the state outlives it.
class EntryListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryListModel)

public:
    enum Role
    {
        SortRole = Qt::UserRole + 1,
        NodeRole, // quint32, the entry's tree index
        CsvRole,  // the cell as a CSV file holds it: bytes as a number, the full path
    };
    enum Column
    {
        NameColumn,
        SizeColumn,
        ModifiedColumn,
        PathColumn,
        ColumnCount,
    };

    explicit EntryListModel(const MapState& state, QObject* parent = nullptr);

    void setNodes(std::vector<std::uint32_t> nodes);
    [[nodiscard]] const std::vector<std::uint32_t>& nodes() const { return m_nodes; }
    // The row of an entry, or -1.
    [[nodiscard]] int rowOf(std::uint32_t node) const { return m_rows.value(node, -1); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    [[nodiscard]] QVariant display(std::uint32_t node, int column) const;
    [[nodiscard]] QVariant sortKey(std::uint32_t node, int column) const;

    const MapState& m_state;
    std::vector<std::uint32_t> m_nodes;
    QHash<std::uint32_t, int> m_rows;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
    QIcon m_folderLinkIcon; // entries reached through a followed link
    QIcon m_fileLinkIcon;
};
