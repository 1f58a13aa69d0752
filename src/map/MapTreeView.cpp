// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapTreeView.h"

#include "MapState.h"
#include "MapTreeModel.h"
#include "ShareBarDelegate.h"
#include "ViewSelection.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <utility>

namespace {

// Sorts and never filters, so whether a row has children is the source's answer. The base
// class would build (and sort) the row's own child list to tell, which the view asks of
// every row it lays out: for a thousand folders of a thousand entries, a million rows
// sorted before anything is drawn.
class SortingProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    [[nodiscard]] bool hasChildren(const QModelIndex& parent) const override
    {
        return sourceModel()->hasChildren(mapToSource(parent));
    }
};

} // namespace

MapTreeView::MapTreeView(MapState& state, QList<MapColumn> columns, QWidget* parent)
    : QTreeView(parent), m_state(state), m_model(new MapTreeModel(state, std::move(columns), this)),
      m_sorted(new SortingProxy(this))
{
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(MapTreeModel::SortRole);
    m_sorted->setDynamicSortFilter(false); // the tree never changes under a shown model
    setModel(m_sorted);
    setItemDelegate(new ShareBarDelegate(this));
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false); // a double-click zooms the map into the folder
    setSortingEnabled(true);
    sortByColumn(1, Qt::DescendingOrder);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(60);
    fitColumns();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MapTreeView::takeSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MapTreeView::takeSelection);
    connect(&m_state, &MapState::selectionChanged, this, [this] { showSelection(true); });
    connect(this, &QTreeView::expanded, this, [this] {
        if (!m_syncing)
            showSelection(false);
    });
    // Rows stay expanded across an edit: noted by name before, found again after.
    connect(&m_state, &MapState::treeAboutToBeEdited, this, [this] {
        m_expandedNames.clear();
        for (const std::uint32_t node : expandedNodes())
            m_expandedNames.push_back(m_state.namesOf(node));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        std::vector<std::uint32_t> nodes;
        for (const std::vector<std::string>& names : std::exchange(m_expandedNames, {}))
            if (const auto node = m_state.findByNames(names))
                nodes.push_back(*node);
        m_syncing = true;
        expandNodes(nodes);
        m_syncing = false;
        showSelection(true);
    });
    connect(this, &QAbstractItemView::activated, this, &MapTreeView::activate);
}

void MapTreeView::setColumns(QList<MapColumn> columns)
{
    const int count = int(columns.size());
    const std::vector<std::uint32_t> expanded = expandedNodes();
    m_model->setColumns(std::move(columns));
    fitColumns();
    if (header()->sortIndicatorSection() >= count)
        sortByColumn(1, Qt::DescendingOrder);
    expandNodes(expanded);
}

void MapTreeView::fitColumns()
{
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QList<MapColumn>& columns = m_model->columns();
    for (int column = 1; column < columns.size(); ++column)
        header()->setSectionResizeMode(column, columns[column].isBar
                                                   ? QHeaderView::Interactive
                                                   : QHeaderView::ResizeToContents);
}

QModelIndex MapTreeView::viewIndexOf(std::uint32_t node) const
{
    return m_sorted->mapFromSource(m_model->indexOf(node));
}

std::vector<std::uint32_t> MapTreeView::expandedNodes() const
{
    std::vector<std::uint32_t> nodes;
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < m_sorted->rowCount(parent); ++row) {
            const QModelIndex child = m_sorted->index(row, 0, parent);
            if (isExpanded(child)) {
                nodes.push_back(child.data(MapTreeModel::NodeRole).toUInt());
                pending.push_back(child);
            }
        }
    }
    return nodes;
}

void MapTreeView::expandNodes(const std::vector<std::uint32_t>& nodes)
{
    for (const std::uint32_t node : nodes)
        if (const QModelIndex index = viewIndexOf(node); index.isValid())
            expand(index);
}

void MapTreeView::showSelection(bool reveal)
{
    // Rows under collapsed folders are not selected in the view (a folder's rows are
    // sorted only once it is shown, which for thousands of folders would take long); they
    // are when their folder is expanded. The current entry is always shown.
    const std::optional<std::uint32_t> current = m_state.selection();
    const std::uint32_t top = m_state.focus().isValid() ? m_state.focus().index() : 0;
    const auto shown = [&](std::uint32_t node) {
        const std::uint32_t parent = m_state.index().parentOf(node);
        if (node != current && parent != top) {
            const QModelIndex folder = viewIndexOf(parent);
            if (!folder.isValid() || !isExpanded(folder))
                return QModelIndex();
        }
        return viewIndexOf(node);
    };
    m_syncing = true;
    if (reveal && current)
        for (QModelIndex up = viewIndexOf(*current).parent(); up.isValid(); up = up.parent())
            expand(up);
    const QModelIndex currentRow = showStateSelection(m_state, *selectionModel(), shown);
    if (reveal && currentRow.isValid())
        scrollTo(currentRow);
    m_syncing = false;
}

void MapTreeView::takeSelection()
{
    if (!m_syncing)
        takeViewSelection(m_state, *selectionModel(), MapTreeModel::NodeRole);
}

void MapTreeView::activate(const QModelIndex& index)
{
    const std::uint32_t node = index.data(MapTreeModel::NodeRole).toUInt();
    if (m_state.item(node).isFolder())
        m_state.setFocus(node);
    else
        emit activatedEntry(node);
}
