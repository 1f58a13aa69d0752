// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapWindow.h"

#include "AgePanel.h"
#include "AppData.h"
#include "BreadcrumbBar.h"
#include "CsvSaving.h"
#include "EntryList.h"
#include "FileTypesPanel.h"
#include "FolderRefresh.h"
#include "FormatBytes.h"
#include "GrowthColoring.h"
#include "HighlightColoring.h"
#include "KindColoring.h"
#include "LargestFilesPanel.h"
#include "LinkNote.h"
#include "MapState.h"
#include "MapTreeView.h"
#include "ResultInbox.h"
#include "ScanController.h"
#include "ScanProgressStatus.h"
#include "SearchPanel.h"
#include "SettingsStore.h"
#include "ShownText.h"
#include "TreemapView.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

// Settings of the Map window, each the bytes Qt saves the part in.
const QString kGeometryKey = QStringLiteral("mapWindowGeometry");
const QString kSplitterKey = QStringLiteral("mapSplitterState");
const QString kTreeHeaderKey = QStringLiteral("mapTreeHeaderState");
// Holds the tab's index as decimal text, such as "2" for File Types, so the order in which tabs
// are added decides what a stored value means.
const QString kPanelKey = QStringLiteral("mapPanel");

// The legend's entries, each kept on one line (the label's spaces do not break), so it
// wraps only between entries.
QString legendHtml(const QList<TileColoring::LegendEntry>& entries)
{
    QStringList html;
    // Each label is escaped before its spaces are replaced; the other way round the "&" of
    // "&nbsp;" would be escaped too and show as text. "A & B" becomes "A&nbsp;&amp;&nbsp;B". Both
    // values go into one arg call, so a "%1" inside a label stays as it is.
    for (const TileColoring::LegendEntry& entry : entries)
        html.append(QStringLiteral("<span style=\"color:%1\">■</span>&nbsp;%2")
                        .arg(entry.color.name(),
                             entry.label.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"))));
    // The plain spaces around the separator are the places where a line may break.
    return html.join(QStringLiteral(" &nbsp; "));
}

} // namespace

// Members are initialised in the order the class declares them, which this list relies on:
// m_source is there before its scans are used, and m_state before m_actions takes it by reference.
MapWindow::MapWindow(MapSource source, ItemActionServices services, QWidget* parent)
    : QMainWindow(parent), m_source(std::move(source)), m_state(new MapState(this)),
      m_actions(new ItemActions(*m_state, m_source.scans.results(),
                                withDialogs(std::move(services)), this)),
      m_pages(new QStackedWidget(this)), m_status(new QLabel(this)),
      m_scanStatus(new ScanProgressStatus(m_source.scans, this)), m_itemMenu(new QMenu(this)),
      m_refresh(new FolderRefresh(m_source.scans.results(), m_source.refreshScan, this)),
      m_inbox(std::make_shared<ResultInbox>(this))
{
    updateTitle();
    // The message is page 0 and the content page 1; followResult and showsResult count on this
    // order.
    auto* empty = new QLabel(tr("No scan result yet"), this);
    empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(empty);
    m_pages->addWidget(buildContent());
    setCentralWidget(m_pages);
    statusBar()->addWidget(m_status, 1);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Has to come before the first followResult: updateActions goes through the item menu and uses
    // m_trash and m_delete, which are set here.
    buildViewMenu();

    // News of the result comes in two forms: folderChanged hands over a result as a whole, edited
    // a change within the present one.
    connect(&m_source.scans, &ScanController::folderChanged, this, &MapWindow::followResult);
    connect(&m_source.scans.results(), &ResultStore::edited, this, &MapWindow::followEdit);
    connect(m_refresh, &FolderRefresh::finished, this, &MapWindow::refreshEnded);
    connect(m_actions, &ItemActions::trashedInto, this, &MapWindow::followTrash);
    connect(m_scanStatus, &ScanProgressStatus::changed, this, &MapWindow::updateStatus);
    connect(m_actions, &ItemActions::busyChanged, this, &MapWindow::showBusy);
    connect(m_actions, &ItemActions::changesBlockedChanged, this, &MapWindow::updateActions);
    connect(m_actions, &ItemActions::progress, this, [this](qint64 done, qint64 total) {
        // m_progress is null outside the time between showBusy(true) and showBusy(false), so a
        // report that comes then is dropped.
        if (!m_progress)
            return;
        m_progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(int(std::min<qint64>(done, total)));
    });
    // The status text and the enabled actions are worked out anew from m_state after each of these
    // changes, so no handler has to know what exactly changed.
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged,
                        &MapState::selectionChanged})
        connect(m_state, signal, this, [this] {
            updateStatus();
            updateActions();
        });
    // A comparison belongs to one tree object, so whether it applies is decided again when the
    // result is replaced or edited.
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited})
        connect(m_state, signal, this, &MapWindow::showComparison);
    connect(m_state, &MapState::resultChanged, this, &MapWindow::updateTitle);
    // Takes over a result that was there before this window. Widgets, actions and connections must
    // all exist by now, as the signals of m_state reach them from here.
    followResult();
    // Only a default size: restoreLayout leaves the window's own geometry alone, and placeBeside
    // may replace it with the stored one.
    resize(1100, 700);
    restoreLayout();
}

MapWindow::~MapWindow()
{
    // The inbox is shared and can outlive the window through another holder, so it is closed
    // before any part of the window goes.
    m_inbox->close();
    // Closing the main window takes this one with it, without a hide event of its own.
    if (isVisible())
        saveLayout();
    // QWidget's destructor hides the children after this part of the window is gone; what
    // they signal on hiding must not reach it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

// Creates the widgets behind most of the member pointers, so nothing may use those before this has
// run. The order matters inside too: the legend reads the treemap's colouring, and buildPanels
// adds to m_panels after the tree has become its first tab.
QWidget* MapWindow::buildContent()
{
    auto* content = new QWidget(this);
    m_crumbs = new BreadcrumbBar(*m_state, content);
    m_treemap = new TreemapView(*m_state, std::make_unique<KindColoring>(), content);
    m_tree = new MapTreeView(*m_state, defaultMapColumns(), content);
    m_panels = new QTabWidget(content);
    m_panels->setDocumentMode(true);
    m_panels->addTab(m_tree, tr("Tree"));
    buildPanels(content);
    m_legend = new QLabel(legendHtml(m_treemap->coloring().legend()), content);
    m_legend->setWordWrap(true);
    connect(m_treemap, &TreemapView::coloringChanged, this,
            [this] { m_legend->setText(legendHtml(m_treemap->coloring().legend())); });

    // Map and legend share one side of the splitter, so the legend stays under the map and wraps
    // at the map's width.
    auto* mapSide = new QWidget(content);
    auto* mapLayout = new QVBoxLayout(mapSide);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(m_treemap, 1);
    mapLayout->addWidget(m_legend);
    m_split = new QSplitter(Qt::Horizontal, content);
    m_split->addWidget(mapSide);
    m_split->addWidget(m_panels);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_crumbs);
    layout->addWidget(m_split, 1);

    connect(m_treemap, &TreemapView::contextMenuWanted, this, &MapWindow::showContextMenu);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gives this position in its viewport's coordinates, so the viewport maps it;
    // the tree's own mapping would be off by the height of the header. A click below the last row
    // opens no menu, even when something is selected.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_tree->indexAt(at).isValid())
            showContextMenu(m_tree->viewport()->mapToGlobal(at));
    });
    // The entry a signal names is not used: Open acts on the current entry of m_state, so a view
    // has to select an entry before it reports it as activated.
    const auto open = [this] { actOnSelection(SelectionAction::Open); };
    connect(m_treemap, &TreemapView::activated, this, open);
    connect(m_tree, &MapTreeView::activatedEntry, this, open);
    return content;
}

// Called by buildContent once the tree is in m_panels, which makes these tabs 1 to 4. A different
// order would change what a stored panel index means.
void MapWindow::buildPanels(QWidget* content)
{
    m_largest = new LargestFilesPanel(*m_state, content);
    m_types = new FileTypesPanel(*m_state, content);
    m_age = new AgePanel(*m_state, content);
    m_search = new SearchPanel(*m_state, content);
    m_panels->addTab(m_largest, tr("Largest Files"));
    m_panels->addTab(m_types, tr("File Types"));
    m_panels->addTab(m_age, tr("Age"));
    m_panels->addTab(m_search, tr("Search"));
    // The four lists behave alike, so a menu, an activation or a wish to save is handled in the
    // same way whichever panel it comes from.
    for (EntryList* list :
         {&m_largest->list(), &m_types->list(), &m_age->list(), &m_search->list()})
        connectList(*list);
    // The chosen type is not passed along here; applyColoring asks the panel for it.
    connect(m_types, &FileTypesPanel::highlightChanged, this, &MapWindow::applyColoring);
    connect(m_types, &FileTypesPanel::saveWanted, this,
            [this](const QString& csv) { saveCsvAs(this, csv, m_inbox); });
}

void MapWindow::connectList(EntryList& list)
{
    connect(&list, &EntryList::contextMenuWanted, this, &MapWindow::showContextMenu);
    // A folder becomes the focus of the map. For a file the node only serves this test: Open then
    // acts on the current entry of m_state.
    connect(&list, &EntryList::activatedEntry, this, [this](std::uint32_t node) {
        if (m_state->item(node).isFolder())
            m_state->setFocus(node);
        else
            actOnSelection(SelectionAction::Open);
    });
    connect(&list, &EntryList::saveWanted, this,
            [this](const QString& csv) { saveCsvAs(this, csv, m_inbox); });
}

// The commands made by `add` are single QAction objects shown in both the View menu and the
// context menu, so text, shortcut and enabled state cannot differ between the two. Those added
// after the separator are in the View menu alone.
void MapWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    const auto add = [this, view](const QString& text, QList<QKeySequence> keys,
                                  SelectionAction what) {
        QAction* action = view->addAction(text);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, what] { actOnSelection(what); });
        // Being in m_itemMenu also puts the action under updateActions, which disables it while
        // nothing is selected.
        m_itemMenu->addAction(action);
        return action;
    };
    add(tr("Open"), {}, SelectionAction::Open);
    add(tr("Show in File Manager"), {}, SelectionAction::ShowInFileManager);
    add(tr("Copy Path"), {QKeySequence::Copy}, SelectionAction::CopyPath);
    // These two are kept by pointer because updateActions sets further conditions on them.
    m_trash =
        add(tr("Move to Trash"), {QKeySequence(Qt::Key_Delete)}, SelectionAction::MoveToTrash);
    m_delete = add(tr("Delete Permanently"), {QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
                   SelectionAction::DeletePermanently);
    view->addSeparator();
    m_refreshAction = view->addAction(tr("Refresh This Folder"));
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_refreshAction->setEnabled(m_refresh->isAvailable());
    connect(m_refreshAction, &QAction::triggered, this, &MapWindow::refreshFolder);
    QAction* stop = view->addAction(tr("Stop Refreshing"));
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(stop, &QAction::triggered, this, &MapWindow::stopRefresh);
    QAction* up = view->addAction(tr("Up One Level"));
    up->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::Key_Backspace)});
    connect(up, &QAction::triggered, m_state, &MapState::focusUp);
}

void MapWindow::actOnSelection(SelectionAction action)
{
    // Open, show and copy act on the current entry; trash and delete on the whole selection.
    switch (action) {
    case SelectionAction::Open:
        return m_actions->open();
    case SelectionAction::ShowInFileManager:
        return m_actions->showInFileManager();
    case SelectionAction::CopyPath:
        return m_actions->copyPath();
    case SelectionAction::MoveToTrash:
        // The nodes are read from m_state at the moment of the command, so the menu, the shortcut
        // and the context menu all act on the same set.
        return m_actions->moveToTrash(m_state->selectedNodes());
    case SelectionAction::DeletePermanently:
        return m_actions->deletePermanently(m_state->selectedNodes());
    }
}

// The caller has to make sure that there is a tree. With several entries selected, only the one
// selectedItem gives is looked at.
std::uint32_t MapWindow::folderToRefresh() const
{
    const FolderItem selected = m_state->selectedItem();
    if (!selected.isValid())
        return m_state->focus().index();
    if (selected.isFolder())
        return selected.index();
    return m_state->index().parentOf(selected.index());
}

void MapWindow::refreshFolder()
{
    if (isRefreshing() || !m_state->tree())
        return;
    const std::uint32_t folder = folderToRefresh();
    // When start declines, nothing has changed yet: the action stays enabled and the status line
    // as it was.
    if (!m_refresh->start(m_state->index().chainTo(folder), m_state->pathOf(folder).toStdString(),
                          m_source.scans.currentOptions()))
        return;
    // Stays off until refreshEnded turns it on again.
    m_refreshAction->setEnabled(false);
    updateStatus();
}

// A trash folder inside the result is a place like any other: what went there shows there,
// found by scanning again the deepest folder on its way that the result holds.
void MapWindow::followTrash(const QByteArray& folder)
{
    // One refresh runs at a time, so a trashing reported during another refresh starts none.
    if (!m_state->tree() || isRefreshing())
        return;
    QByteArray root = QByteArray::fromStdString(m_source.scans.folderPath());
    // The slash makes the prefix test stop at a whole name: with the root "/data", a folder in
    // "/database" does not match. The root "/" has its slash already and gets no second one.
    if (!root.endsWith('/'))
        root += '/';
    if (!folder.startsWith(root))
        return;
    std::uint32_t at = m_state->tree()->root().index();
    // Walks down name by name as far as the result goes. For the root "/data" and the folder
    // "/data/x/bin/files" the names are "x", "bin" and "files"; if the result holds "x" but no
    // "bin", the loop ends at "x". If even the first name is missing, `at` is still the root and
    // the whole result is scanned again.
    for (const QByteArray& name : folder.mid(root.size()).split('/')) {
        const std::optional<std::uint32_t> child = m_state->childNamed(at, name.toStdString());
        if (!child || !m_state->item(*child).isFolder())
            break;
        at = *child;
    }
    if (m_refresh->start(m_state->index().chainTo(at), m_state->pathOf(at).toStdString(),
                         m_source.scans.currentOptions()))
        updateStatus();
}

bool MapWindow::isRefreshing() const
{
    return m_refresh->isRunning();
}

void MapWindow::stopRefresh()
{
    m_refresh->stop();
}

void MapWindow::refreshEnded(const QString& folder, bool applied, bool stopped,
                             const QString& failure)
{
    // Comes before the warning, which waits in its own event loop until the user closes it.
    m_refreshAction->setEnabled(m_refresh->isAvailable());
    // A stop was asked for and needs no message; what is neither applied nor stopped has failed.
    // refreshFinished is emitted only after the message is closed.
    if (!applied && !stopped)
        QMessageBox::warning(
            this, tr("Refresh This Folder"),
            tr("“%1” could not be scanned again.").arg(withControlsEscaped(folder)) +
                (failure.isEmpty() ? QString() : QStringLiteral("\n\n") + failure));
    updateStatus();
    emit refreshFinished();
}

// A service the caller has given is kept. The lambdas hold `this` and end up in m_actions, which
// is made with this window as its parent.
ItemActionServices MapWindow::withDialogs(ItemActionServices services)
{
    if (!services.confirm)
        services.confirm = [this](const QString& question, const QString& detail) {
            QMessageBox box(QMessageBox::Question, tr("Map"), question, QMessageBox::Cancel, this);
            box.setInformativeText(detail);
            QPushButton* go = box.addButton(tr("Go Ahead"), QMessageBox::DestructiveRole);
            // Enter on the untouched dialog cancels, and only a click on Go Ahead makes the answer
            // true.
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
    // The path is handed on as raw bytes, since a file name need not be valid text; it is decoded
    // only where it is shown.
    m_state->setResult(result, QByteArray::fromStdString(m_source.scans.folderPath()));
    m_actions->setResultFromFile(m_source.scans.origin() == ScanController::Origin::ScanFile);
    // Without a result the message page comes back, whatever was shown before.
    m_pages->setCurrentIndex(result ? 1 : 0);
    updateStatus();
}

// An edit is taken to hold either a removal or a splice: when there is no removal, the splice is
// dereferenced without a test.
void MapWindow::followEdit(const ResultEdit& edit)
{
    if (const TreeRemoval* removal = edit.removal())
        m_state->applyRemoval(*removal);
    else
        m_state->applySplice(*edit.splice());
}

void MapWindow::setComparison(std::shared_ptr<const TreeComparison> comparison)
{
    // Kept even when it is not of the shown result; showComparison decides whether it is used.
    // That call has to follow at once, because m_shownComparison may still point to the comparison
    // released here.
    m_comparison = std::move(comparison);
    showComparison();
}

void MapWindow::showComparison()
{
    // Compares addresses, not contents: the comparison counts only for the very tree object it was
    // made with.
    const bool ofResult = m_comparison && m_state->tree().get() == &m_comparison->current();
    const TreeComparison* shown = ofResult ? m_comparison.get() : nullptr;
    // Many edits leave this unchanged, and the columns and colours are then not built again.
    if (shown == m_shownComparison)
        return;
    // Set before applyColoring, which reads it. The plain pointer stays valid because m_comparison
    // owns the same object.
    m_shownComparison = shown;
    QList<MapColumn> columns = defaultMapColumns();
    if (shown)
        columns.append(changeMapColumn(m_comparison));
    applyColoring();
    m_tree->setColumns(std::move(columns));
}

// Builds the colouring afresh from two independent choices: growth or kind as the base, and the
// chosen file type, if there is one, laid over it.
void MapWindow::applyColoring()
{
    std::unique_ptr<TileColoring> coloring;
    if (m_shownComparison)
        coloring = std::make_unique<GrowthColoring>(m_comparison);
    else
        coloring = std::make_unique<KindColoring>();
    if (const std::optional<FileTypesPanel::Type> type = m_types->chosenType()) {
        // The lambda lives on inside the colouring after this call, so it holds the type by value
        // and a share of the classifier, which is thus made once and not for every tile.
        auto kinds = std::make_shared<KindClassifier>();
        coloring = std::make_unique<HighlightColoring>(
            std::move(coloring), [type = *type, kinds](const FolderItem& item) {
                return FileTypesPanel::isOfType(type, item.nameBytes(), *kinds);
            });
    }
    m_treemap->setColoring(std::move(coloring));
}

QString MapWindow::statusText() const
{
    if (!m_state->tree())
        return tr("No scan result yet");
    if (isRefreshing())
        return tr("Scanning “%1” again… (Esc stops)").arg(m_refresh->folder());
    // entriesBelow leaves out the root itself, hence the added one: 41 entries below it give 42.
    const QString entries =
        tr("%1 entries in the result")
            .arg(QLocale().toString(
                qint64(m_state->index().entriesBelow(m_state->tree()->root().index()) + 1)));
    const FolderItem item = m_state->selectedItem();
    if (!item.isValid())
        return entries + stoppedNote();
    // With several entries selected, a path and shares would describe just one of them, so their
    // number and total size are shown instead.
    const std::size_t count = m_state->selectedNodes().size();
    if (count > 1)
        return tr("%1 items selected, %2")
                   .arg(QLocale().toString(qint64(count)),
                        QString::fromStdString(formatBytes(m_state->selectedBytes()))) +
               QStringLiteral("  ·  ") + entries + stoppedNote();
    const std::uint32_t parent = m_state->index().parentOf(item.index());
    QString text = QFile::decodeName(m_state->pathOf(item.index())) + QStringLiteral("  —  ") +
                   QString::fromStdString(formatBytes(item.size()));
    // The root has no parent, so this part is left out for it. A file of 25 bytes in a folder of
    // 100, in a result of 1000, is a quarter of its folder and a fortieth of all. Only the new
    // piece goes through arg, so a "%1" in the file's name is left alone.
    if (parent != TreeIndex::kNone)
        text += tr(", %1 of its folder")
                    .arg(percentText(shareOf(item.size(), m_state->item(parent).size())));
    text +=
        tr(", %1 of all").arg(percentText(shareOf(item.size(), m_state->tree()->root().size())));
    if (const QString note = linkNote(*m_state, item.index()); !note.isEmpty())
        text += QStringLiteral("  ·  ") + note;
    return text + QStringLiteral("  ·  ") + entries + stoppedNote();
}

// Brings its own separator and is empty when there is nothing to say, so statusText can append it
// without a test.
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
    // An empty answer also covers the time without a tree; updateStatus then adds no separator and
    // sets an empty tooltip.
    if (!tree || tree->unreadableFolders().empty())
        return {};
    const auto& folders = tree->unreadableFolders();
    if (!list)
        return tr("%1 folders could not be read").arg(QLocale().toString(qint64(folders.size())));
    QStringList paths;
    for (std::size_t i = 0; i < folders.size() && i < kListed; ++i)
        paths << QFile::decodeName(QByteArray::fromStdString(folders[i]));
    // 120 folders give 50 paths and a last line "…"; exactly 50 give no such line.
    if (folders.size() > kListed)
        paths << QStringLiteral("…");
    return paths.join(u'\n');
}

void MapWindow::updateStatus()
{
    // While the main window scans, its running counters; the result's figures otherwise.
    if (m_scanStatus->running()) {
        m_status->setText(m_scanStatus->text());
        // The tooltip names folders of the result, which do not belong to the counters shown now.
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
    const bool selected = !m_state->selectedNodes().empty();
    // Runs before the loop over m_trash and m_delete: both are in this menu too, and their
    // stricter conditions have to be the last word.
    for (QAction* action : m_itemMenu->actions())
        action->setEnabled(selected);
    // Trash and delete also wait for a running one, and need a result that is this disk's.
    const std::optional<QString>& blocked = m_actions->changesBlocked();
    for (QAction* action : {m_trash, m_delete}) {
        action->setEnabled(selected && !blocked && !m_actions->isBusy());
        // The reason stands in the tooltip while changes are blocked; afterwards the action's text
        // replaces it, so no old reason stays behind.
        action->setToolTip(blocked ? *blocked : action->text());
    }
}

// A deletion or a long move to the trash shows its progress with a Stop.
void MapWindow::showBusy(bool busy)
{
    // Comes first for both values of `busy`, since trash and delete depend on whether the actions
    // are busy.
    updateActions();
    if (!busy) {
        // The QPointer turns null by itself, so late progress finds no dialog and the next job
        // makes a new one. Deleting null does nothing.
        delete m_progress;
        return;
    }
    if (m_progress)
        return;
    // With 0 as both minimum and maximum the bar shows activity without a share, until the first
    // progress report brings a total.
    m_progress = new QProgressDialog(tr("Working on the disk…"), tr("Stop"), 0, 0, this);
    m_progress->setWindowModality(Qt::WindowModal);
    // Work expected to end within half a second shows no dialog.
    m_progress->setMinimumDuration(500);
    connect(m_progress, &QProgressDialog::canceled, m_actions, &ItemActions::stop);
}

void MapWindow::showContextMenu(const QPoint& globalPos)
{
    if (!m_state->selectedNodes().empty())
        m_itemMenu->popup(globalPos);
}

void MapWindow::updateTitle()
{
    const std::string& path = m_source.scans.folderPath();
    // Falls back to the plain title when either the tree or the path is missing.
    setWindowTitle(m_state->tree() && !path.empty()
                       ? tr("%1 — Map").arg(QFile::decodeName(QByteArray::fromStdString(path)))
                       : tr("Map"));
}

void MapWindow::placeBeside(const QWidget* mainWindow)
{
    // The stored geometry wins only if Qt accepts the bytes; otherwise the place is worked out
    // below.
    if (m_source.settings)
        if (const auto geometry = m_source.settings->bytes(kGeometryKey))
            if (restoreGeometry(*geometry))
                return;
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    const QScreen* screen = mainWindow->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QSize own = frameGeometry().size();
    // Level with the main window, but moved up where the bottom would leave the screen: with room
    // from 0 to 1039 and a height of 740, a top of 400 becomes 299. The inner max keeps the upper
    // bound from falling below the lower one, as std::clamp requires, so a window taller than the
    // screen starts at its top.
    const int top =
        std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() - own.height()));
    // QRect::right() is the last column inside, hence the +1. A main window over columns 0 to 799
    // and a width of 1100 need column 1899, which fits a screen ending at 1919, so this window
    // starts at 800. If neither side has room, it goes to the screen's right edge and may cover
    // the main window.
    if (main.right() + own.width() <= room.right())
        move(main.right() + 1, top);
    else if (main.left() - own.width() >= room.left())
        move(main.left() - own.width(), top);
    else
        move(std::max(room.left(), room.right() - own.width()), top);
}

// Needs the splitter, the tree and all tabs, so the constructor calls it last. A part with no
// stored value keeps its default.
void MapWindow::restoreLayout()
{
    if (!m_source.settings)
        return;
    SettingsStore& settings = *m_source.settings;
    if (const auto state = settings.bytes(kSplitterKey))
        m_split->restoreState(*state);
    if (const auto state = settings.bytes(kTreeHeaderKey)) {
        m_tree->header()->restoreState(*state);
        // The restored widths fitted the content of an earlier session; this fits them to the
        // present one and leaves the bar as wide as restored.
        m_tree->fitColumns();
    }
    // Text that is not a number reads as 0, the tree, and an index past the end gives the last
    // tab: "9" with five tabs becomes 4.
    if (const auto panel = settings.bytes(kPanelKey))
        m_panels->setCurrentIndex(std::clamp(panel->toInt(), 0, m_panels->count() - 1));
}

// Runs when the window is hidden and, if it is still visible then, from the destructor; in both
// cases the widgets asked here still exist.
void MapWindow::saveLayout()
{
    if (!m_source.settings)
        return;
    SettingsStore& settings = *m_source.settings;
    settings.setBytes(kGeometryKey, saveGeometry());
    settings.setBytes(kSplitterKey, m_split->saveState());
    settings.setBytes(kTreeHeaderKey, m_tree->header()->saveState());
    settings.setBytes(kPanelKey, QByteArray::number(m_panels->currentIndex()));
}

void MapWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising; only a hide by
    // the program itself, such as closing the window, saves the layout.
    if (!event->spontaneous())
        saveLayout();
}
