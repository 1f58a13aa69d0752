// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderPicker.h"
#include "ScanController.h"
#include "SettingsStore.h"
#include "VolumeInfo.h"

#include <QWidget>

#include <functional>

class FolderSelection;

// What a main window needs from outside; all references outlive the window.
struct ContentServices {
    SettingsStore& settings;
    FolderPicker& folderPicker;
    // Lists the mounted volumes; called off the GUI thread (it can block on a dead mount).
    std::function<QList<VolumeInfo>()> mountedVolumes;
    ScanController::ScanFunction scan;
};

// The content of one main window: the empty face (status, folder, buttons or busy
// indicator) and the result face (volume gauges, information panel, "Sort By", rows).
// Owns its result slot through its own ScanController. GUI thread only.
class ContentView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    ContentView(AppData& appData, ContentServices services, QWidget* parent = nullptr);
    ~ContentView() override;

    [[nodiscard]] ScanController& scanControl();
    [[nodiscard]] FolderSelection& folderSelection();
};
