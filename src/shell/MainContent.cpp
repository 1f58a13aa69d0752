// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainContent.h"

#include "ContentView.h"
#include "DialogFolderPicker.h"
#include "FolderScanner.h"
#include "FolderSelection.h"
#include "MountedVolumes.h"
#include "QSettingsStore.h"
#include "ShellConfig.h"

#include <QDesktopServices>

QWidget* makeMainContent(const ContentContext& context)
{
    ContentServices services{
        context.settings, context.folderPicker, [] { return getMountedVolumes(); }, {}};
    services.stoppableScan = [](std::string_view folder, ScanObserver& observer,
                                const ScanOptions& options, const std::atomic<bool>& stop) {
        return scanFolder(folder, observer, options, &stop);
    };
    auto* view = new ContentView(context.appData, std::move(services));
    if (context.initialFolder)
        view->folderSelection().chooseFolder(*context.initialFolder);
    return view;
}

ShellEnvironment installedEnvironment()
{
    ShellEnvironment env;
    env.settings = std::make_unique<QSettingsStore>();
    env.folderPicker = std::make_unique<DialogFolderPicker>();
    env.makeContent = &makeMainContent;
    env.developerWebsite = QUrl(QString::fromUtf8(dunmarrowWebsite));
    env.openUrl = &QDesktopServices::openUrl;
    env.stopScan = [](QWidget* content) {
        if (auto* view = qobject_cast<ContentView*>(content))
            view->scanControl().stopScan();
    };
    return env;
}
