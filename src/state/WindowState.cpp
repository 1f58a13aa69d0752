// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowState.h"

#include "ScanMeasureSettings.h"

// Creates the scan control before the selection, which takes a reference to it; this relies on
// m_scans being declared ahead of m_selection.
WindowState::WindowState(AppData& appData, ScanController::StoppableScan scan,
                         SettingsStore& settings, FolderPicker& picker, QObject* parent)
    : QObject(parent), m_scans(new ScanController(appData, std::move(scan), this)),
      m_selection(appData, *m_scans, settings, picker)
{
    m_scans->setOptionsSource([&settings] { return scanOptionsFrom(settings); });
}

// Sets no options source, as ScanController's wrapper around a ScanFunction drops both options and
// stop flag.
WindowState::WindowState(AppData& appData, ScanController::ScanFunction scan,
                         SettingsStore& settings, FolderPicker& picker, QObject* parent)
    : QObject(parent), m_scans(new ScanController(appData, std::move(scan), this)),
      m_selection(appData, *m_scans, settings, picker)
{
}
