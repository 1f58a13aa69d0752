// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainContent.h"

#include "ContentView.h"
#include "DialogFolderPicker.h"
#include "FolderScanner.h"
#include "FolderSelection.h"
#include "MapWindow.h"
#include "MountedVolumes.h"
#include "QSettingsStore.h"
#include "ShellConfig.h"

#include <QDesktopServices>

QWidget* makeMainContent(const ContentContext& context)
{
    auto* view = new ContentView(context.appData,
                                 ContentServices{context.settings, context.folderPicker,
                                                 [] { return getMountedVolumes(); }, &scanFolder});
    if (context.initialFolder)
        view->folderSelection().chooseFolder(*context.initialFolder);
    return view;
}

void showMapFor(QWidget* content, AppData& appData)
{
    auto* view = qobject_cast<ContentView*>(content);
    if (!view)
        return;
    auto* map = view->findChild<MapWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!map) {
        const MapSource source{appData, view->scanControl(),
                               [view](const TreeRemoval& removal) { view->applyRemoval(removal); }};
        map = new MapWindow(source, desktopServices(), view);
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
    return env;
}
