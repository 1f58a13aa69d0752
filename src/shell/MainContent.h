// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DunmarrowApp.h"

// The content of a real main window: a ContentView that scans with scanFolder and lists
// the mounted volumes of this machine, with the scan-file commands; scan files from the
// command line are opened before the view first comes on screen, like a folder. A folder from the
// command line is chosen before the view first comes on screen, so the bookmark it saves is the one
// the view's saved-folder load then restores: the folder panel does not open over it.
[[nodiscard]] QWidget* makeMainContent(const ContentContext& context);

// Shows the one Map window of the main window whose content this is, made on first use
// and closed with it.
void showMapFor(QWidget* content, AppData& appData, SettingsStore& settings);

// The application as installed: settings in ~/.config/Dunmarrow, the desktop's folder
// dialog, the real content and the default browser.
[[nodiscard]] ShellEnvironment installedEnvironment();
