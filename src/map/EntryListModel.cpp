// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

#include "FormatBytes.h"
#include "LinkNote.h"
#include "MapColumns.h"
#include "MapState.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

// Serves a flat table whose rows are tree indices; names, sizes, days and paths are read from the
// state each time a cell is asked for. setNodes() replaces the list together with its reverse map,
// which rowOf() uses. data() turns a row into its tree index and picks by role between the text of
// display() and the comparable value of sortKey(). The indices must therefore belong to the tree
// the state holds now. The icons come from the application's style once, so a QApplication must
// exist first.
EntryListModel::EntryListModel(const MapState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state),
      m_folderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      m_fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      m_folderLinkIcon(QApplication::style()->standardIcon(QStyle::SP_DirLinkIcon)),
      m_fileLinkIcon(QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon))
{
}

void EntryListModel::setNodes(std::vector<std::uint32_t> nodes)
{
    // The list and its reverse map change inside one reset, so a view never reads one without the
    // other.
    beginResetModel();
    m_nodes = std::move(nodes);
    m_rows.clear();
    m_rows.reserve(qsizetype(m_nodes.size()));
    // For the list {40, 7, 12} this stores 40 at row 0, 7 at row 1 and 12 at row 2. A node listed
    // twice keeps both rows, but rowOf() answers with the later one.
    for (std::size_t row = 0; row < m_nodes.size(); ++row)
        m_rows.insert(m_nodes[row], int(row));
    endResetModel();
}

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_nodes.size());
}

int EntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntryListModel::display(std::uint32_t node, int column) const
{
    // Columns other than the first three fall to the path, which is also what the tooltip asks
    // for.
    const FolderItem item = m_state.item(node);
    switch (column) {
    case NameColumn:
        return item.name();
    case SizeColumn:
        return QString::fromStdString(formatBytes(item.size()));
    case ModifiedColumn:
        return dayText(item.modifiedDay());
    default:
        return QFile::decodeName(m_state.pathOf(node));
    }
}

QVariant EntryListModel::sortKey(std::uint32_t node, int column) const
{
    // Sizes and days stay raw values, because as text "9 KB" would come after "10 MB"; names are
    // lowered so that "apple" sorts before "Banana".
    const FolderItem item = m_state.item(node);
    switch (column) {
    case NameColumn:
        return item.name().toLower();
    case SizeColumn:
        // qint64 is among the types the sorting proxy compares as numbers; types it doesn't know
        // are compared as text.
        return QVariant::fromValue(qint64(item.size()));
    case ModifiedColumn:
        return item.modifiedDay();
    default:
        return QFile::decodeName(m_state.pathOf(node));
    }
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    // Row numbers at or past the end of the list get an empty answer instead of reading beyond
    // m_nodes.
    if (!index.isValid() || std::size_t(index.row()) >= m_nodes.size())
        return {};
    const std::uint32_t node = m_nodes[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return display(node, index.column());
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            return {};
        // Asked first, so an entry reached through a link shows a link icon whether it is a folder
        // or a file.
        if (isThroughLink(m_state, node))
            return m_state.item(node).isFolder() ? m_folderLinkIcon : m_fileLinkIcon;
        return m_state.item(node).isFolder() ? m_folderIcon : m_fileIcon;
    case Qt::TextAlignmentRole:
        // The empty value leaves the other columns to the view's own alignment.
        return index.column() == SizeColumn || index.column() == ModifiedColumn
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    case SortRole:
        return sortKey(node, index.column());
    case NodeRole:
        return QVariant::fromValue(node);
    case CsvRole:
        // A file of 1536 bytes exports 1536 in the size column, while the other columns export
        // what they show.
        return index.column() == SizeColumn ? sortKey(node, SizeColumn)
                                            : display(node, index.column());
    case Qt::ToolTipRole:
        // The same tooltip serves each column of the row: the path, with the link note on a second
        // line if there is one.
        if (const QString note = linkNote(m_state, node); !note.isEmpty())
            return display(node, PathColumn).toString() + u'\n' + note;
        return display(node, PathColumn);
    default:
        return {};
    }
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Name");
    case SizeColumn:
        return tr("Size");
    case ModifiedColumn:
        return tr("Modified");
    case PathColumn:
        return tr("Path");
    default:
        return {};
    }
}
