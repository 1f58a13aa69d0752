// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainContent.h"

#include "ContentView.h"
#include "DialogFolderPicker.h"
#include "FolderScanner.h"
#include "MapWindow.h"
#include "MountedVolumes.h"
#include "QSettingsStore.h"
#include "ScanFileCommands.h"
#include "ShellConfig.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace {

// The real walk, with the measures the window's state hands it and its stop flag.
ScanController::StoppableScan stoppableScanFolder()
{
    // scanFolder takes the stop flag as a pointer, so the flag behind this reference must live
    // until the scan returns.
    return
        [](std::string_view folder, ScanObserver& observer, const ScanOptions& options,
           const std::atomic<bool>& stop) { return scanFolder(folder, observer, options, &stop); };
}

// Said in a window-modal box that leaves the window as it is: started from a launcher,
// nobody reads standard error.
void showScanFailure(QWidget* window, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning,
                                QCoreApplication::translate("MainContent", "Scan Ended"), message,
                                QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Returns at once instead of waiting for an answer, so the signal handler that called it can
    // finish; the box deletes itself when closed.
    box->open();
}

} // namespace

QWidget* makeMainContent(const ContentContext& context)
{
    // Made before the view, whose constructor needs a reference to it, and therefore given its
    // parent only afterwards.
    auto* state = new WindowState(context.appData, stoppableScanFolder(), context.settings,
                                  context.folderPicker);
    auto* view = new ContentView(context.appData, *state,
                                 ContentServices{[] { return getMountedVolumes(); }});
    state->setParent(view); // the window's state lives as long as its content
    // The window is looked up when a scan fails, because at this point the view has not yet been
    // put into one.
    QObject::connect(&state->scans(), &ScanController::scanFailed, view,
                     [view](const QString& message) { showScanFailure(view->window(), message); });
    auto* scanFiles =
        new ScanFileCommands(context.appData, state->scans(), view, standardScanFileDialogs());
    // Scan files take precedence: when both are given, the initial folder is not chosen.
    if (!context.scanFiles.isEmpty())
        scanFiles->openFiles(context.scanFiles);
    else if (context.initialFolder)
        state->selection().chooseFolder(*context.initialFolder);
    return view;
}

void showMapFor(QWidget* content, AppData& appData, SettingsStore& settings)
{
    auto* view = qobject_cast<ContentView*>(content);
    if (!view)
        return;
    // The map is found among the view's direct children rather than kept in a variable, so a later
    // call reuses it together with its comparison connection.
    auto* map = view->findChild<MapWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!map) {
        const MapSource source{appData, view->scanControl(), &settings, stoppableScanFolder()};
        map = new MapWindow(source, desktopServices(), view);
        map->placeBeside(view->window());
        if (auto* scanFiles =
                view->findChild<ScanFileCommands*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Hands over the current comparison directly, since the signal connected below only
            // reports later changes.
            map->setComparison(scanFiles->comparison());
            QObject::connect(scanFiles, &ScanFileCommands::comparisonChanged, map,
                             [map, scanFiles] { map->setComparison(scanFiles->comparison()); });
        }
    }
    map->show();
    map->raise();
    map->activateWindow();
}

ShellEnvironment installedEnvironment()
{
    ShellEnvironment env;
    env.settings = std::make_unique<QSettingsStore>();
    env.folderPicker = std::make_unique<DialogFolderPicker>();
    env.makeContent = &makeMainContent;
    env.developerWebsite = QUrl(QString::fromUtf8(dunmarrowWebsite));
    env.openUrl = &QDesktopServices::openUrl;
    env.showMap = &showMapFor;
    // A content that is not a ContentView, or is null, is ignored.
    env.stopScan = [](QWidget* content) {
        if (auto* view = qobject_cast<ContentView*>(content))
            view->scanControl().stopScan();
    };
    env.followScanRunning = [](QWidget* content, std::function<void(bool)> changed) {
        auto* view = qobject_cast<ContentView*>(content);
        if (!view)
            return;
        // Reports the present state first, because the signal only tells of changes: a scan
        // already started while the content was made would otherwise leave Stop Scan disabled. The
        // call must also precede the connection, which moves the callback away.
        changed(view->scanControl().isRunning());
        // With the view as context, the connection ends when the content is destroyed.
        QObject::connect(&view->scanControl(), &ScanController::runningChanged, view,
                         std::move(changed));
    };
    return env;
}
