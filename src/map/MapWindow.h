// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ItemActions.h"
#include "MapColumns.h"
#include "TreeComparison.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class AppData;
class BreadcrumbBar;
class MapListView;
class MapState;
class QLabel;
class QMenu;
class QProgressDialog;
class QStackedWidget;
class ScanController;
class ScanProgressStatus;
class TreemapView;

// What a Map window follows and whom it tells: one main window's result slot and state,
// and where an edit of the result (an entry moved to the trash) goes so the main window
// shows it too.
struct MapSource
{
    AppData& appData;
    ScanController& scans;
    std::function<void(const TreeRemoval&)> publishRemoval;
};

// The Map: the breadcrumbs of the focused folder, the treemap with its legend, the list of
// the focused folder's children, and a status line (the running counters while the main
// window scans); "No scan result yet" while the main window has none. Follows the main
// window's result: a new one is shown from its top.
// Actions on the selected entry come from the View menu, the context menus and keys.
// GUI thread only; the source outlives the window.
class MapWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapWindow)

public:
    MapWindow(MapSource source, ItemActionServices services, QWidget* parent = nullptr);
    ~MapWindow() override;

    [[nodiscard]] MapState& state() const { return *m_state; }
    [[nodiscard]] TreemapView& treemap() const { return *m_treemap; }
    [[nodiscard]] MapListView& list() const { return *m_list; }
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

private:
    [[nodiscard]] QWidget* buildContent();
    void buildViewMenu();
    // Fills in the confirmation and the failure report as dialogs where none is given.
    [[nodiscard]] ItemActionServices withDialogs(ItemActionServices services);
    void followResult();
    void showComparison();
    void updateStatus();
    [[nodiscard]] QString stoppedNote() const;
    void updateActions();
    void showBusy(bool busy);
    void showContextMenu(const QPoint& globalPos);

    MapSource m_source;
    MapState* m_state;
    ItemActions* m_actions;
    QStackedWidget* m_pages;
    BreadcrumbBar* m_crumbs;
    TreemapView* m_treemap;
    MapListView* m_list;
    QLabel* m_legend;
    QLabel* m_status;
    ScanProgressStatus* m_scanStatus;
    QMenu* m_itemMenu;
    QAction* m_trash = nullptr;
    QAction* m_delete = nullptr;
    QPointer<QProgressDialog> m_progress;
    std::shared_ptr<const TreeComparison> m_comparison;
    const TreeComparison* m_shownComparison = nullptr; // what colours and columns show
};
