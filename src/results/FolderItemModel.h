// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderTree.h"
#include "FolderTreeEdit.h"

#include <QAbstractItemModel>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// Adapts one scan result to a tree of rows: a single top-level row for the scanned folder,
// and below each folder its children in AppData.sortOrder. An index's internal id is the
// node's index in the tree, so it stays the same whatever the order.
//
// A folder's sorted listing is built the first time its rows are asked for (when a view
// expands it) and rebuilt in the new order whenever sortOrder changes; those changes are
// reported as a layout change with every persistent index moved to its new row, so views
// keep what they had expanded. The tree itself is never reordered.
//
// GUI thread only. Shares ownership of the tree; reads AppData, which must outlive it.
class FolderItemModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderItemModel)

public:
    enum Role
    {
        SizeRole = Qt::UserRole + 1, // qint64 bytes
        DepthRole,                   // int; the scanned folder is 0
        IdRole,                      // QString, the record's identity
        IsFolderRole,                // bool
        // bool: a later name of a file with several names, counted as 0 because its data
        // is counted under the name met first (only when hard links count once).
        RepeatedNameRole,
    };

    explicit FolderItemModel(AppData& appData, QObject* parent = nullptr);
    ~FolderItemModel() override;

    // Replaces the result shown (nullptr: no rows); every folder starts unlisted. The tree
    // already shown changes nothing.
    void setTree(std::shared_ptr<const FolderTree> tree);
    // Shows the result without the removed entries: their rows go, the folders above them
    // show their new sizes and re-sort, and every other row keeps its persistent index
    // (views keep what they had expanded).
    void applyRemoval(const TreeRemoval& removal);
    [[nodiscard]] const std::shared_ptr<const FolderTree>& tree() const { return m_tree; }
    [[nodiscard]] FolderItem itemAt(const QModelIndex& index) const;

    [[nodiscard]] QModelIndex index(int row, int column,
                                    const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // One folder's children in display order: row -> offset in the folder's child block,
    // and the inverse, offset -> row.
    struct Listing
    {
        std::vector<std::uint32_t> order;
        std::vector<std::uint32_t> rowOf;
    };

    [[nodiscard]] bool isRepeatedName(const QModelIndex& index) const;
    void resort();
    void forgetBelow(const FolderTree& tree, std::uint32_t top);
    void followMove(const TreeRemoval::Move& move);
    void removeShownRows(const TreeRemoval& removal);
    void fillListing(std::uint32_t folder, Listing& listing) const;
    const Listing& listing(std::uint32_t folder) const;
    [[nodiscard]] std::uint32_t parentNode(std::uint32_t node) const;
    [[nodiscard]] int rowOfNode(std::uint32_t node) const;
    [[nodiscard]] int depthOf(std::uint32_t node) const;
    [[nodiscard]] static std::uint32_t nodeOf(const QModelIndex& index);

    AppData& m_appData;
    std::shared_ptr<const FolderTree> m_tree;
    // Built lazily from const accessors, hence mutable.
    mutable std::unordered_map<std::uint32_t, Listing> m_listings; // by folder node
    // The folder owning each listed child block, by the block's first node.
    mutable std::map<std::uint32_t, std::uint32_t> m_blockOwner;
};
