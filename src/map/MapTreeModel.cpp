// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapTreeModel.h"

#include "LinkNote.h"
#include "MapState.h"

#include <QApplication>
#include <QStyle>

// Maps the item model's rows and parents onto the tree's own numbering. Each model index carries
// its entry's tree index as internal id, and the invalid index stands for the focused folder, so
// index, parent and rowCount need only the tree and the parent index. These ids mean nothing in
// another tree, which is why rebuild resets the model when the state announces a focus, even if
// the folder's number is unchanged. Cell contents come from the column functions on request.
MapTreeModel::MapTreeModel(MapState& state, QList<MapColumn> columns, QObject* parent)
    : QAbstractItemModel(parent), m_state(state), m_columns(std::move(columns)),
      m_folderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      m_fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      m_folderLinkIcon(QApplication::style()->standardIcon(QStyle::SP_DirLinkIcon)),
      m_fileLinkIcon(QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon)),
      m_specialIcon(QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon))
{
    // Follows every new result and edit too (focusChanged comes after each).
    connect(&m_state, &MapState::focusChanged, this, &MapTreeModel::rebuild);
    // Picks up a result the state already held before this model was connected.
    rebuild();
}

void MapTreeModel::rebuild()
{
    beginResetModel();
    const FolderItem focus = m_state.focus();
    // A flag of its own is needed because 0 in m_top is also a tree index.
    m_shown = focus.isValid() && focus.isFolder();
    m_top = m_shown ? focus.index() : 0;
    endResetModel();
}

void MapTreeModel::setColumns(QList<MapColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

std::uint32_t MapTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? std::uint32_t(index.internalId()) : m_top;
}

// The entry's place among its siblings, which are numbered consecutively: with a first child of
// 10, entry 12 is row 2. The entry must have a parent, so callers exclude the root first.
std::uint32_t MapTreeModel::rowOf(std::uint32_t node) const
{
    const std::uint32_t parent = m_state.index().parentOf(node);
    return node - m_state.tree()->node(parent).firstChild;
}

QModelIndex MapTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= m_columns.size() || row >= rowCount(parent))
        return {};
    const std::uint32_t folder = nodeOf(parent);
    return createIndex(row, column,
                       quintptr(m_state.tree()->node(folder).firstChild + std::uint32_t(row)));
}

QModelIndex MapTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || !m_shown)
        return {};
    const std::uint32_t parent = m_state.index().parentOf(nodeOf(child));
    // Children of the focused folder are top rows, so their parent is the invalid index, although
    // the tree has folders above.
    if (parent == m_top || parent == TreeIndex::kNone)
        return {};
    return createIndex(int(rowOf(parent)), 0, quintptr(parent));
}

int MapTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only first-column indexes have children, as is usual for Qt item models; parent() likewise
    // returns column 0.
    if (!m_shown || parent.column() > 0)
        return 0;
    return int(m_state.item(nodeOf(parent)).childCount());
}

int MapTreeModel::columnCount(const QModelIndex&) const
{
    return int(m_columns.size());
}

QModelIndex MapTreeModel::indexOf(std::uint32_t node) const
{
    // The focused folder has no row of its own, and a number past the end of the tree has no entry
    // to look up.
    if (!m_shown || node == m_top || node >= m_state.tree()->nodeCount())
        return {};
    // Climbs until the focused folder is met. Reaching the top of the tree first means the entry
    // lies outside the shown subtree.
    for (std::uint32_t at = m_state.index().parentOf(node); at != m_top;
         at = m_state.index().parentOf(at))
        if (at == TreeIndex::kNone)
            return {};
    return createIndex(int(rowOf(node)), 0, quintptr(node));
}

QIcon MapTreeModel::iconOf(const FolderItem& item) const
{
    // Asked before the folder test, so a folder reached through a link gets the link icon rather
    // than the plain one.
    if (isThroughLink(m_state, item.index()))
        return item.isFolder() ? m_folderLinkIcon : m_fileLinkIcon;
    if (item.isFolder())
        return m_folderIcon;
    const bool special = m_state.tree()->node(item.index()).flags() & FolderNode::kNotRegular;
    return special ? m_specialIcon : m_fileIcon;
}

QVariant MapTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_shown)
        return {};
    const FolderItem item = m_state.item(nodeOf(index));
    const MapColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return column.value(m_state, item);
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(iconOf(item)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    case SortRole:
        return column.sortKey(m_state, item);
    case NodeRole:
        return QVariant::fromValue(item.index());
    case IsBarRole:
        return column.isBar;
    case Qt::ToolTipRole:
        if (index.column() != 0)
            return {};
        // The note goes on a second line under the name; without a note the name stands alone.
        if (const QString note = linkNote(m_state, item.index()); !note.isEmpty())
            return item.name() + u'\n' + note;
        return item.name();
    default:
        return {};
    }
}

QVariant MapTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return {};
    return m_columns[section].title;
}
