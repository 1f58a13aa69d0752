// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderItemModel.h"

#include "SortOrder.h"

#include <QString>
#include <algorithm>
#include <functional>

// Serves a scan tree to views through sorted listings made on demand, without touching the tree. A
// request for rows ends in listing(), which sorts a folder's child block once and notes the
// block's owner in m_blockOwner. parent(), rowOfNode() and depthOf() climb back up through that
// map, so a folder must be listed before one of its children gets an index. resort() and
// applyRemoval() rewrite the listings and carry the persistent indexes along.
FolderItemModel::FolderItemModel(AppData& appData, QObject* parent)
    : QAbstractItemModel(parent), m_appData(appData)
{
    connect(&m_appData, &AppData::sortOrderChanged, this, &FolderItemModel::resort);
}

FolderItemModel::~FolderItemModel() = default;

void FolderItemModel::setTree(std::shared_ptr<const FolderTree> tree)
{
    if (tree == m_tree)
        return;
    beginResetModel();
    // Both caches are keyed by node numbers of the old tree, so they must be emptied before the
    // new tree answers its first question.
    m_listings.clear();
    m_blockOwner.clear();
    m_tree = std::move(tree);
    endResetModel();
}

FolderItem FolderItemModel::itemAt(const QModelIndex& index) const
{
    if (!m_tree || !index.isValid())
        return {};
    return FolderItem(m_tree.get(), nodeOf(index));
}

std::uint32_t FolderItemModel::nodeOf(const QModelIndex& index)
{
    return std::uint32_t(index.internalId());
}

// Sorts one folder's children and stores the order in both directions. A folder's children take
// consecutive node numbers from firstChild on, which lets small offsets stand for them. With
// firstChild 10 and the sorted nodes 12, 10, 11, order becomes {2, 0, 1} and rowOf becomes {1, 2,
// 0}.
void FolderItemModel::fillListing(std::uint32_t folder, Listing& listing) const
{
    const FolderItem item(m_tree.get(), folder);
    const std::uint32_t first = m_tree->node(folder).firstChild;
    const std::vector<FolderItem> sorted = sortedChildren(item.children(), m_appData.sortOrder());
    listing.order.resize(sorted.size());
    listing.rowOf.resize(sorted.size());
    for (std::uint32_t row = 0; row < sorted.size(); ++row) {
        const std::uint32_t offset = sorted[row].index() - first;
        listing.order[row] = offset;
        listing.rowOf[offset] = row;
    }
}

// Returns the folder's listing, sorting it on the first request only. The reference survives later
// insertions, since an unordered_map does not move its elements, but not the erasing of this
// folder's entry.
const FolderItemModel::Listing& FolderItemModel::listing(std::uint32_t folder) const
{
    auto found = m_listings.find(folder);
    if (found != m_listings.end())
        return found->second;
    Listing& listing = m_listings[folder];
    fillListing(folder, listing);
    const FolderNode& node = m_tree->node(folder);
    // An empty folder owns no block, so an entry for it could mislead parentNode().
    if (m_tree->childCount(node) > 0)
        m_blockOwner.emplace(node.firstChild, folder);
    return listing;
}

// Finds the last listed block that starts at or before node. With blocks starting at 1 and 10,
// node 4 belongs to the owner of block 1 and node 12 to the owner of block 10. A node from an
// unlisted block would silently get the owner of a listed block before it, and the root has no
// owner at all, so callers must rule out both.
std::uint32_t FolderItemModel::parentNode(std::uint32_t node) const
{
    // Only nodes of listed blocks ever get an index, so the owner is always known.
    auto it = m_blockOwner.upper_bound(node);
    Q_ASSERT(it != m_blockOwner.begin());
    return std::prev(it)->second;
}

int FolderItemModel::rowOfNode(std::uint32_t node) const
{
    // The root lies in no child block, so it has to be answered before parentNode() is asked.
    if (node == m_tree->root().index())
        return 0;
    const std::uint32_t owner = parentNode(node);
    return int(listing(owner).rowOf[node - m_tree->node(owner).firstChild]);
}

// Counts the steps up to the root, with one map lookup per level, so a child of the scanned folder
// has depth 1.
int FolderItemModel::depthOf(std::uint32_t node) const
{
    const std::uint32_t root = m_tree->root().index();
    int depth = 0;
    for (; node != root; node = parentNode(node))
        ++depth;
    return depth;
}

QModelIndex FolderItemModel::index(int row, int column, const QModelIndex& parent) const
{
    // For a folder with children, rowCount() also builds the listing, so the block's owner is
    // known before any index into the block is handed out.
    if (!m_tree || row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(m_tree->root().index()));
    const std::uint32_t folder = nodeOf(parent);
    const std::uint32_t first = m_tree->node(folder).firstChild;
    return createIndex(row, column, quintptr(first + listing(folder).order[std::size_t(row)]));
}

QModelIndex FolderItemModel::parent(const QModelIndex& child) const
{
    if (!m_tree || !child.isValid() || nodeOf(child) == m_tree->root().index())
        return {};
    const std::uint32_t owner = parentNode(nodeOf(child));
    return createIndex(rowOfNode(owner), 0, quintptr(owner));
}

int FolderItemModel::rowCount(const QModelIndex& parent) const
{
    if (!m_tree)
        return 0;
    if (!parent.isValid())
        return 1;
    // Asking hasChildren() first spares files and empty folders a listing of their own.
    if (parent.column() != 0 || !hasChildren(parent))
        return 0;
    return int(listing(nodeOf(parent)).order.size());
}

int FolderItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

bool FolderItemModel::hasChildren(const QModelIndex& parent) const
{
    if (!m_tree)
        return false;
    if (!parent.isValid())
        return true;
    // Files and empty folders get no expand arrow that would reveal nothing.
    const FolderNode& node = m_tree->node(nodeOf(parent));
    return parent.column() == 0 && m_tree->childCount(node) > 0;
}

QVariant FolderItemModel::data(const QModelIndex& index, int role) const
{
    if (!m_tree || !index.isValid())
        return {};
    const FolderItem item(m_tree.get(), nodeOf(index));
    switch (role) {
    case Qt::DisplayRole:
        return item.name();
    case SizeRole:
        return qint64(item.size());
    case DepthRole:
        return depthOf(item.index());
    case IdRole:
        return item.id().toString();
    case IsFolderRole:
        return item.isFolder();
    case RepeatedNameRole:
        return isRepeatedName(index);
    case Qt::ToolTipRole:
        if (isRepeatedName(index))
            return tr("Another name of a file counted where it was met first; removing this "
                      "name frees no space.");
        return {};
    default:
        return {};
    }
}

bool FolderItemModel::isRepeatedName(const QModelIndex& index) const
{
    return m_tree->node(nodeOf(index)).flags() & FolderNode::kRepeatedName;
}

Qt::ItemFlags FolderItemModel::flags(const QModelIndex& index) const
{
    // Rows offer no selection and no action: they only show.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Sorts every listing built so far again and moves the persistent indexes to their new rows. Node
// numbers do not depend on the order, so each index keeps its internal id and changes only its
// row.
void FolderItemModel::resort()
{
    if (!m_tree || m_listings.empty())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because a view or proxy may create persistent indexes while
    // handling it.
    const QModelIndexList before = persistentIndexList();
    for (auto& [folder, listing] : m_listings)
        fillListing(folder, listing);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        const std::uint32_t node = nodeOf(old);
        after.append(createIndex(rowOfNode(node), old.column(), quintptr(node)));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Drops the listings and block owners of top and of everything beneath it. The stack is explicit,
// so a very deep tree cannot exhaust the call stack. Child counts are asked of m_tree, so this has
// to run while m_tree is still the tree passed in.
void FolderItemModel::forgetBelow(const FolderTree& tree, std::uint32_t top)
{
    std::vector<std::uint32_t> pending{top};
    while (!pending.empty()) {
        const FolderNode& node = tree.node(pending.back());
        m_listings.erase(pending.back());
        pending.pop_back();
        if (m_tree->childCount(node) == 0)
            continue;
        m_blockOwner.erase(node.firstChild);
        for (std::uint32_t i = 0, count = m_tree->childCount(node); i < count; ++i)
            pending.push_back(node.firstChild + i);
    }
}

// Carries everything stored under a node's old number over to its new one: its listing, its
// ownership of a child block and its persistent indexes. The row is copied as it was; the resort()
// that ends applyRemoval() works out the final one.
void FolderItemModel::followMove(const TreeRemoval::Move& move)
{
    // extract() takes the map entry out whole, so the listing's vectors are moved and not copied.
    if (auto listed = m_listings.extract(move.from))
        m_listings.insert({move.to, std::move(listed.mapped())});
    for (auto& [first, owner] : m_blockOwner)
        if (owner == move.from)
            owner = move.to;
    // persistentIndexList() returns a copy, so changing indexes does not disturb the loop.
    for (const QModelIndex& old : persistentIndexList())
        if (nodeOf(old) == move.from)
            changePersistentIndex(old, createIndex(old.row(), old.column(), quintptr(move.to)));
}

// Rows go one by one, from the last, while the old tree still answers; the listings hold
// offsets into their blocks, so a listing stays true to the old tree until the swap.
void FolderItemModel::removeShownRows(const TreeRemoval& removal)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rows; // folder, row
    for (const TreeRemoval::Entry& entry : removal.entries) {
        const auto listed = m_listings.find(entry.parent);
        // A folder that was never listed has handed out no rows, so there is nothing to announce.
        if (listed == m_listings.end())
            continue;
        const std::uint32_t offset = entry.removed - m_tree->node(entry.parent).firstChild;
        rows.emplace_back(entry.parent, listed->second.rowOf[offset]);
    }
    // Descending order puts the higher rows of a folder first: with rows 2 and 5 to remove, taking
    // 5 first leaves row 2 where it was.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const auto& [folder, row] : rows) {
        Listing& listing = m_listings.at(folder);
        // The folder's own row is looked up for each removal, since an earlier one may have
        // shifted it.
        beginRemoveRows(createIndex(rowOfNode(folder), 0, quintptr(folder)), int(row), int(row));
        listing.order.erase(listing.order.begin() + row);
        // Rows behind the gap move up by one. Taking row 0 from order {2, 0, 1} leaves {0, 1}, so
        // rowOf[0] becomes 0 and rowOf[1] becomes 1.
        for (std::uint32_t at = row; at < listing.order.size(); ++at)
            listing.rowOf[listing.order[at]] = at;
        endRemoveRows();
    }
}

// Works in a fixed order. Rows are removed and the caches below them dropped while m_tree is still
// the old tree, whose node numbers the entries use. Then the tree is swapped, moved nodes are
// renumbered in the caches, and the folders that lost children are listed again from the new tree.
void FolderItemModel::applyRemoval(const TreeRemoval& removal)
{
    if (!m_tree)
        return;
    const std::shared_ptr<const FolderTree> old = m_tree;
    removeShownRows(removal);
    for (const TreeRemoval::Entry& entry : removal.entries)
        forgetBelow(*old, entry.removed);
    m_tree = removal.tree;
    for (const TreeRemoval::Move& move : removal.moves)
        followMove(move);
    for (const TreeRemoval::Entry& entry : removal.entries) {
        std::uint32_t parent = entry.parent; // may itself have moved
        for (const TreeRemoval::Move& move : removal.moves)
            if (move.from == parent)
                parent = move.to;
        // A folder emptied by the removal must not go on claiming a block.
        if (m_tree->childCount(m_tree->node(parent)) == 0)
            m_blockOwner.erase(m_tree->node(parent).firstChild);
        // The remaining offsets were counted in the old block, so the listing is built anew from
        // the new tree.
        if (auto listed = m_listings.find(parent); listed != m_listings.end())
            fillListing(parent, listed->second);
    }
    resort(); // the folders above have new sizes
}
