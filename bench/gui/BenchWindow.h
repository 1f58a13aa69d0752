// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContentView.h"
#include "FolderScanner.h"
#include "MemorySettingsStore.h"
#include "MountedVolumes.h"

#include <optional>

// One main window's content as the application builds it: its state with the real,
// stoppable scan and the real volume list, shown at the default size. The folder picker
// answers "cancelled", so benchmarks choose folders through AppData. GUI thread only.
struct BenchWindow
{
    class CancellingPicker final : public FolderPicker
    {
    public:
        std::optional<QUrl> chooseFolder() override { return std::nullopt; }
    };

    explicit BenchWindow(AppData& appData)
        : state(appData,
                ScanController::StoppableScan([](std::string_view folder, ScanObserver& observer,
                                                 const ScanOptions& options,
                                                 const std::atomic<bool>& stop) {
                    return scanFolder(folder, observer, options, &stop);
                }),
                settings, picker),
          view(appData, state, {[] { return getMountedVolumes(); }})
    {
        view.resize(850, 750);
        view.show();
    }

    MemorySettingsStore settings;
    CancellingPicker picker;
    WindowState state;
    ContentView view;
};
