// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderPicker.h"
#include "FolderSelection.h"
#include "ScanController.h"
#include "SettingsStore.h"

#include <QObject>

// The state of one main window: its scan control, which owns the window's result slot,
// and its folder selection. The shell makes one for each window and hands it to the
// window's views. GUI thread only; the references it is given outlive it.
class WindowState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowState)

public:
    // Scans with the measures stored in `settings` (read as each scan starts) and can stop.
    WindowState(AppData& appData, ScanController::StoppableScan scan, SettingsStore& settings,
                FolderPicker& picker, QObject* parent = nullptr);
    // Scans with a plain walk (tests and benchmarks).
    WindowState(AppData& appData, ScanController::ScanFunction scan, SettingsStore& settings,
                FolderPicker& picker, QObject* parent = nullptr);

    [[nodiscard]] ScanController& scans() { return *m_scans; }
    [[nodiscard]] FolderSelection& selection() { return m_selection; }

private:
    ScanController* m_scans; // child
    FolderSelection m_selection;
};
