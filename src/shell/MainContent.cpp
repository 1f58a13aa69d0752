// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainContent.h"

#include "ContentView.h"
#include "DialogFolderPicker.h"
#include "FolderScanner.h"
#include "FolderSelection.h"
#include "MountedVolumes.h"
#include "QSettingsStore.h"
#include "ScanFileCommands.h"
#include "ShellConfig.h"

#include <QDesktopServices>

QWidget* makeMainContent(const ContentContext& context)
{
    auto* view = new ContentView(context.appData,
                                 ContentServices{context.settings, context.folderPicker,
                                                 [] { return getMountedVolumes(); }, &scanFolder});
    auto* scanFiles =
        new ScanFileCommands(context.appData, view->scanControl(), view, standardScanFileDialogs());
    if (!context.scanFiles.isEmpty())
        scanFiles->openFiles(context.scanFiles);
    else if (context.initialFolder)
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
    return env;
}
