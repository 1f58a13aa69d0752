// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapWindow.h"

#include "AppData.h"
#include "BreadcrumbBar.h"
#include "FormatBytes.h"
#include "GrowthColoring.h"
#include "KindColoring.h"
#include "MapListView.h"
#include "MapState.h"
#include "ScanController.h"
#include "ScanProgressStatus.h"
#include "TreemapView.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

QString legendHtml(const QList<TileColoring::LegendEntry>& entries)
{
    QString html;
    for (const TileColoring::LegendEntry& entry : entries)
        html += QStringLiteral("<span style=\"color:%1\">■</span>&nbsp;%2 &nbsp; ")
                    .arg(entry.color.name(), entry.label.toHtmlEscaped());
    return html;
}

} // namespace

MapWindow::MapWindow(MapSource source, ItemActionServices services, QWidget* parent)
    : QMainWindow(parent), m_source(std::move(source)), m_state(new MapState(this)),
      m_actions(new ItemActions(*m_state, withDialogs(std::move(services)), this)),
      m_pages(new QStackedWidget(this)), m_status(new QLabel(this)),
      m_scanStatus(new ScanProgressStatus(m_source.scans, this)), m_itemMenu(new QMenu(this))
{
    setWindowTitle(tr("Map"));
    auto* empty = new QLabel(tr("No scan result yet"), this);
    empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(empty);
    m_pages->addWidget(buildContent());
    setCentralWidget(m_pages);
    statusBar()->addWidget(m_status, 1);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buildViewMenu();

    connect(&m_source.scans, &ScanController::folderChanged, this, &MapWindow::followResult);
    connect(m_scanStatus, &ScanProgressStatus::changed, this, &MapWindow::updateStatus);
    connect(m_actions, &ItemActions::busyChanged, this, &MapWindow::showBusy);
    connect(m_actions, &ItemActions::changesBlockedChanged, this, &MapWindow::updateActions);
    connect(m_actions, &ItemActions::progress, this, [this](qint64 done, qint64 total) {
        if (!m_progress)
            return;
        m_progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(int(std::min<qint64>(done, total)));
    });
    connect(m_actions, &ItemActions::removed, this, [this](const TreeRemoval& removal) {
        if (m_source.publishRemoval)
            m_source.publishRemoval(removal);
    });
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged,
                        &MapState::selectionChanged})
        connect(m_state, signal, this, [this] {
            updateStatus();
            updateActions();
        });
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited})
        connect(m_state, signal, this, &MapWindow::showComparison);
    followResult();
    resize(1100, 700);
}

MapWindow::~MapWindow() = default;

QWidget* MapWindow::buildContent()
{
    auto* content = new QWidget(this);
    m_crumbs = new BreadcrumbBar(*m_state, content);
    m_treemap = new TreemapView(*m_state, std::make_unique<KindColoring>(), content);
    m_list = new MapListView(*m_state, defaultMapColumns(), content);
    m_legend = new QLabel(legendHtml(m_treemap->coloring().legend()), content);
    m_legend->setWordWrap(true);
    connect(m_treemap, &TreemapView::coloringChanged, this,
            [this] { m_legend->setText(legendHtml(m_treemap->coloring().legend())); });

    auto* mapSide = new QWidget(content);
    auto* mapLayout = new QVBoxLayout(mapSide);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(m_treemap, 1);
    mapLayout->addWidget(m_legend);
    auto* split = new QSplitter(Qt::Horizontal, content);
    split->addWidget(mapSide);
    split->addWidget(m_list);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_crumbs);
    layout->addWidget(split, 1);

    connect(m_treemap, &TreemapView::contextMenuWanted, this, &MapWindow::showContextMenu);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_list->indexAt(at).isValid())
            showContextMenu(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_treemap, &TreemapView::activated, m_actions, &ItemActions::open);
    connect(m_list, &MapListView::activatedEntry, m_actions, &ItemActions::open);
    return content;
}

void MapWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    const auto add = [this, view](const QString& text, QList<QKeySequence> keys, auto slot) {
        QAction* action = view->addAction(text);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, m_actions, slot);
        m_itemMenu->addAction(action);
        return action;
    };
    add(tr("Open"), {}, &ItemActions::open);
    add(tr("Show in File Manager"), {}, &ItemActions::showInFileManager);
    add(tr("Copy Path"), {QKeySequence::Copy}, &ItemActions::copyPath);
    m_trash = add(tr("Move to Trash"), {QKeySequence(Qt::Key_Delete)},
                  qOverload<>(&ItemActions::moveToTrash));
    m_delete = add(tr("Delete Permanently"), {QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
                   qOverload<>(&ItemActions::deletePermanently));
    view->addSeparator();
    QAction* up = view->addAction(tr("Up One Level"));
    up->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::Key_Backspace)});
    connect(up, &QAction::triggered, m_state, &MapState::focusUp);
}

ItemActionServices MapWindow::withDialogs(ItemActionServices services)
{
    if (!services.confirm)
        services.confirm = [this](const QString& question, const QString& detail) {
            QMessageBox box(QMessageBox::Question, tr("Map"), question, QMessageBox::Cancel, this);
            box.setInformativeText(detail);
            QPushButton* go = box.addButton(tr("Go Ahead"), QMessageBox::DestructiveRole);
            box.setDefaultButton(QMessageBox::Cancel);
            box.exec();
            return box.clickedButton() == go;
        };
    if (!services.report)
        services.report = [this](const QString& what, const QString& why) {
            QMessageBox::warning(this, tr("Map"), what + QStringLiteral("\n\n") + why);
        };
    return services;
}

bool MapWindow::showsResult() const
{
    return m_pages->currentIndex() == 1;
}

void MapWindow::followResult()
{
    const ScanController::Result& result = m_source.scans.folder();
    m_state->setResult(result, QByteArray::fromStdString(m_source.scans.folderPath()));
    m_actions->setResultFromFile(m_source.scans.origin() == ScanController::Origin::ScanFile);
    m_pages->setCurrentIndex(result ? 1 : 0);
    updateStatus();
}

void MapWindow::setComparison(std::shared_ptr<const TreeComparison> comparison)
{
    m_comparison = std::move(comparison);
    showComparison();
}

void MapWindow::showComparison()
{
    const bool ofResult = m_comparison && m_state->tree().get() == &m_comparison->current();
    const TreeComparison* shown = ofResult ? m_comparison.get() : nullptr;
    if (shown == m_shownComparison)
        return;
    m_shownComparison = shown;
    QList<MapColumn> columns = defaultMapColumns();
    if (shown) {
        columns.append(changeMapColumn(m_comparison));
        m_treemap->setColoring(std::make_unique<GrowthColoring>(m_comparison));
    } else {
        m_treemap->setColoring(std::make_unique<KindColoring>());
    }
    m_list->setColumns(std::move(columns));
}

QString MapWindow::statusText() const
{
    if (!m_state->tree())
        return tr("No scan result yet");
    const QString entries =
        tr("%1 entries in the result")
            .arg(QLocale().toString(
                qint64(m_state->index().entriesBelow(m_state->tree()->root().index()) + 1)));
    const FolderItem item = m_state->selectedItem();
    if (!item.isValid())
        return entries + stoppedNote();
    const std::uint32_t parent = m_state->index().parentOf(item.index());
    QString text = QFile::decodeName(m_state->pathOf(item.index())) + QStringLiteral("  —  ") +
                   QString::fromStdString(formatBytes(item.size()));
    if (parent != TreeIndex::kNone)
        text += tr(", %1 of its folder")
                    .arg(percentText(shareOf(item.size(), m_state->item(parent).size())));
    text +=
        tr(", %1 of all").arg(percentText(shareOf(item.size(), m_state->tree()->root().size())));
    return text + QStringLiteral("  ·  ") + entries + stoppedNote();
}

QString MapWindow::stoppedNote() const
{
    if (!m_source.scans.resultIsStopped())
        return {};
    return QStringLiteral("  ·  ") +
           tr("Scan stopped: folders it had not reached are missing from the result");
}

// The total leaves out what could not be read: the status line says how many folders, and
// its tooltip names them (paths from the root, at most kListed).
QString MapWindow::unreadableText(bool list) const
{
    constexpr std::size_t kListed = 50;
    const FolderTree* tree = m_state->tree().get();
    if (!tree || tree->unreadableFolders().empty())
        return {};
    const auto& folders = tree->unreadableFolders();
    if (!list)
        return tr("%1 folders could not be read").arg(QLocale().toString(qint64(folders.size())));
    QStringList paths;
    for (std::size_t i = 0; i < folders.size() && i < kListed; ++i)
        paths << QFile::decodeName(QByteArray::fromStdString(folders[i]));
    if (folders.size() > kListed)
        paths << QStringLiteral("…");
    return paths.join(u'\n');
}

void MapWindow::updateStatus()
{
    // While the main window scans, its running counters; the result's figures otherwise.
    if (m_scanStatus->running()) {
        m_status->setText(m_scanStatus->text());
        m_status->setToolTip(QString());
        return;
    }
    const QString unreadable = unreadableText(false);
    m_status->setText(statusText() +
                      (unreadable.isEmpty() ? QString() : QStringLiteral("  ·  ") + unreadable));
    m_status->setToolTip(unreadableText(true));
}

void MapWindow::updateActions()
{
    const bool selected = m_state->selection().has_value();
    for (QAction* action : m_itemMenu->actions())
        action->setEnabled(selected);
    // Trash and delete also wait for a running one, and need a result that is this disk's.
    const std::optional<QString>& blocked = m_actions->changesBlocked();
    for (QAction* action : {m_trash, m_delete}) {
        action->setEnabled(selected && !blocked && !m_actions->isBusy());
        action->setToolTip(blocked ? *blocked : action->text());
    }
}

// A deletion or a long move to the trash shows its progress with a Stop.
void MapWindow::showBusy(bool busy)
{
    updateActions();
    if (!busy) {
        delete m_progress;
        return;
    }
    if (m_progress)
        return;
    m_progress = new QProgressDialog(tr("Working on the disk…"), tr("Stop"), 0, 0, this);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(500);
    connect(m_progress, &QProgressDialog::canceled, m_actions, &ItemActions::stop);
}

void MapWindow::showContextMenu(const QPoint& globalPos)
{
    if (m_state->selection())
        m_itemMenu->popup(globalPos);
}
