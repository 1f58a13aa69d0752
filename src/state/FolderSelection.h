// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderPicker.h"
#include "ScanController.h"
#include "SettingsStore.h"

// Choosing the folder to scan and remembering it across runs as a folder reference stored
// under "savedFolderBookmark". Prints its diagnostic lines on standard output.
// GUI thread only. Does not own what it is given.
class FolderSelection
{
public:
    FolderSelection(AppData& appData, ScanController& scans, SettingsStore& settings,
                    FolderPicker& picker);

    // The panel; on a choice: clear the result, save the reference, select, scan.
    void selectFolder();
    // The same as a confirmed choice of `folder` (a folder named on the command line).
    void chooseFolder(const QUrl& folder);
    void saveBookmark(const QUrl& folder);
    // Restores the stored folder into AppData, or falls back to selectFolder().
    void loadSavedFolder();

private:
    AppData& m_appData;
    ScanController& m_scans;
    SettingsStore& m_settings;
    FolderPicker& m_picker;
};
