// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ItemActions.h"
#include "MapColumns.h"
#include "ScanController.h"
#include "TreeComparison.h"

#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AgePanel;
class AppData;
class BreadcrumbBar;
class EntryList;
class FileTypesPanel;
class LargestFilesPanel;
class SearchPanel;
class MapState;
class MapTreeView;
class QLabel;
class FolderRefresh;
class ResultInbox;
class QMenu;
class QProgressDialog;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class ScanController;
class ScanProgressStatus;
class SettingsStore;
class TreemapView;

// What a Map window follows: one main window's scan control, whose result store owns the
// result the Map shows and applies every edit of it (the main window follows the same edits).
struct MapSource
{
    AppData& appData;
    ScanController& scans;
    // Where the window keeps its geometry, splitter, sort and panel; none in tests.
    SettingsStore* settings = nullptr;
    // The walk that scans one folder again (Refresh This Folder); none: the command is off.
    ScanController::StoppableScan refreshScan = {};
};

// The Map: the breadcrumbs of the focused folder, the treemap with its legend, beside it
// the panels (first the tree list of the focused folder), and a status line (the running counters
// while the main window scans); "No scan result yet" while the main window has none. Titled
// "<folder> — Map". Follows the main window's result: a new one is shown from its top. Actions on
// the selection come from the View menu, the context menus and keys. Geometry, splitter, the tree's
// columns and sort and the panel shown are kept in the settings when the window hides. GUI thread
// only; the source outlives the window.
class MapWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapWindow)

public:
    MapWindow(MapSource source, ItemActionServices services, QWidget* parent = nullptr);
    ~MapWindow() override;

    [[nodiscard]] MapState& state() const { return *m_state; }
    [[nodiscard]] TreemapView& treemap() const { return *m_treemap; }
    [[nodiscard]] MapTreeView& tree() const { return *m_tree; }
    [[nodiscard]] QTabWidget& panels() const { return *m_panels; }
    [[nodiscard]] LargestFilesPanel& largestFiles() const { return *m_largest; }
    [[nodiscard]] FileTypesPanel& fileTypes() const { return *m_types; }
    [[nodiscard]] AgePanel& age() const { return *m_age; }
    [[nodiscard]] SearchPanel& search() const { return *m_search; }
    [[nodiscard]] ItemActions& actions() const { return *m_actions; }
    [[nodiscard]] QString statusText() const;
    // "N folders could not be read", or with `list` their paths one a line; empty when
    // every folder was read.
    [[nodiscard]] QString unreadableText(bool list) const;

    // Shows changes since an older scan while `comparison` is of the shown result: tiles
    // coloured by growth and a Change column in the list; kind colours and the usual
    // columns again once it is nullptr or the result is another.
    void setComparison(std::shared_ptr<const TreeComparison> comparison);
    [[nodiscard]] bool showsResult() const;
    // Before the first show: the stored geometry, else beside `mainWindow` (right of it
    // where the screen has room, else left of it), not over it.
    void placeBeside(const QWidget* mainWindow);

    // What the View menu, the context menus and the keys do to the selection.
    enum class SelectionAction
    {
        Open,
        ShowInFileManager,
        CopyPath,
        MoveToTrash,
        DeletePermanently,
    };
    // The one place the selection is handed to the actions.
    void actOnSelection(SelectionAction action);

    // Scans the selected folder (a file's folder; the focused folder when nothing is
    // selected) again with the current measures, off the GUI thread, and puts the fresh
    // subtree in place of the old one, here and in the main window. One at a time.
    void refreshFolder();
    void stopRefresh();
    [[nodiscard]] bool isRefreshing() const;
signals:
    void refreshFinished(); // applied, stopped or failed (tests and benchmarks wait for it)

public:
protected:
    void hideEvent(QHideEvent* event) override;

private:
    [[nodiscard]] QWidget* buildContent();
    void buildPanels(QWidget* content);
    void connectList(EntryList& list);
    void buildViewMenu();
    // Fills in the confirmation and the failure report as dialogs where none is given.
    [[nodiscard]] ItemActionServices withDialogs(ItemActionServices services);
    void followResult();
    void followEdit(const ResultEdit& edit);
    void followTrash(const QByteArray& folder);
    void showComparison();
    // The tiles' colours: by kind or by growth, the chosen file type picked out.
    void applyColoring();
    void updateStatus();
    [[nodiscard]] QString stoppedNote() const;
    void updateTitle();
    [[nodiscard]] std::uint32_t folderToRefresh() const;
    void refreshEnded(const QString& folder, bool applied, bool stopped, const QString& failure);
    void restoreLayout();
    void saveLayout();
    void updateActions();
    void showBusy(bool busy);
    void showContextMenu(const QPoint& globalPos);

    MapSource m_source;
    MapState* m_state;
    ItemActions* m_actions;
    QStackedWidget* m_pages;
    BreadcrumbBar* m_crumbs;
    TreemapView* m_treemap;
    MapTreeView* m_tree;
    QTabWidget* m_panels;
    LargestFilesPanel* m_largest;
    FileTypesPanel* m_types;
    AgePanel* m_age;
    SearchPanel* m_search;
    QSplitter* m_split;
    QLabel* m_legend;
    QLabel* m_status;
    ScanProgressStatus* m_scanStatus;
    QMenu* m_itemMenu;
    QAction* m_trash = nullptr;
    QAction* m_delete = nullptr;
    QPointer<QProgressDialog> m_progress;
    FolderRefresh* m_refresh;             // child
    std::shared_ptr<ResultInbox> m_inbox; // where background work reports back
    QAction* m_refreshAction = nullptr;
    std::shared_ptr<const TreeComparison> m_comparison;
    const TreeComparison* m_shownComparison = nullptr; // what colours and columns show
};
