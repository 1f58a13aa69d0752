// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryList.h"

#include "CsvExport.h"
#include "EntryListModel.h"
#include "FormatBytes.h"
#include "MapState.h"
#include "ViewSelection.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

// Shows a set of tree entries as a sortable table and keeps its selection in step with the
// state's. setNodes() fills m_model, and the view reads it through the proxy m_sorted, so a source
// row has to be mapped before the view can use it. A change in the state's selection runs
// showSelection(), and one made in the view runs takeSelection(). m_syncing is set while the first
// is at work, so that the second doesn't answer it. Activation, the context menu and saving leave
// as signals.
EntryList::EntryList(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_model(new EntryListModel(state, this)),
      m_sorted(new QSortFilterProxyModel(this)), m_view(new QTreeView(this)),
      m_summary(new QLabel(this))
{
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(EntryListModel::SortRole);
    m_sorted->setDynamicSortFilter(false);
    m_view->setModel(m_sorted);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(true);
    // Has to follow setSortingEnabled(true), which sorts at once by the header's current column;
    // column -1 puts the proxy back into source order.
    m_view->sortByColumn(-1, Qt::AscendingOrder); // the order the panel found them in
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The header has sections to resize only once the view has its model.
    m_view->header()->resizeSection(EntryListModel::NameColumn, 220);

    auto* copy = new QPushButton(tr("Copy as CSV"), this);
    auto* save = new QPushButton(tr("Save as CSV…"), this);
    auto* below = new QHBoxLayout;
    below->addWidget(m_summary, 1);
    below->addWidget(copy);
    below->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(below);

    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(csv()); });
    connect(save, &QPushButton::clicked, this, [this] { emit saveWanted(csv()); });
    // setModel() gives the view a new selection model, so these two connections must come after
    // it.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EntryList::takeSelection);
    // The current row can move while the selection stays the same, as with Ctrl and an arrow key.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &EntryList::takeSelection);
    connect(&m_state, &MapState::selectionChanged, this, &EntryList::showSelection);
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit activatedEntry(index.siblingAtColumn(0).data(EntryListModel::NodeRole).toUInt());
    });
    // The position is in the viewport's coordinates, as indexAt() expects; a click below the last
    // row yields no index and so no menu.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_view->indexAt(at).isValid())
            emit contextMenuWanted(m_view->viewport()->mapToGlobal(at));
    });
}

const std::vector<std::uint32_t>& EntryList::nodes() const
{
    return m_model->nodes();
}

void EntryList::setNodes(std::vector<std::uint32_t> nodes)
{
    m_model->setNodes(std::move(nodes));
    m_summary->setText(summary());
    // The model reset cleared the view's selection without a signal, so the state still holds its
    // own and it can be shown again here.
    showSelection();
}

QString EntryList::summary() const
{
    std::int64_t bytes = 0;
    for (const std::uint32_t node : m_model->nodes())
        bytes += m_state.item(node).size();
    return tr("%n entries, %1", nullptr, int(m_model->nodes().size()))
        .arg(QString::fromStdString(formatBytes(bytes)));
}

QString EntryList::csv() const
{
    // Read through the proxy, so the rows come out as sorted at this moment.
    return csvOf(*m_sorted, EntryListModel::CsvRole);
}

void EntryList::selectAll()
{
    // The current entry becomes the first one in the order given to setNodes(), whatever the view
    // is sorted by; an empty list passes no current entry.
    const std::vector<std::uint32_t>& nodes = m_model->nodes();
    m_state.setSelection(nodes, nodes.empty() ? std::nullopt : std::optional(nodes.front()));
}

void EntryList::showSelection()
{
    m_syncing = true;
    const QModelIndex current =
        showStateSelection(m_state, *m_view->selectionModel(), [this](std::uint32_t node) {
            // rowOf() gives a source row, or -1 for a selected entry that isn't listed here, which
            // becomes an invalid index.
            const int row = m_model->rowOf(node);
            return row < 0 ? QModelIndex() : m_sorted->mapFromSource(m_model->index(row, 0));
        });
    if (current.isValid())
        m_view->scrollTo(current);
    m_syncing = false;
}

void EntryList::takeSelection()
{
    // Without this check, a list holding only some of the state's selected entries would write
    // that part back while it is being shown.
    if (!m_syncing)
        takeViewSelection(m_state, *m_view->selectionModel(), EntryListModel::NodeRole);
}
