// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderVolumeFigures.h"
#include "VolumeInfo.h"
#include "WindowState.h"

#include <QWidget>
#include <functional>

class EmptyFaceView;
class QStackedLayout;
class ResultFaceView;

// What a main window's views ask the system.
struct ContentServices
{
    // Lists the mounted volumes; called off the GUI thread (it can block on a dead mount).
    std::function<QList<VolumeInfo>()> mountedVolumes;
    // The selected folder's volume figures; called off the GUI thread, like mountedVolumes.
    FolderVolumeQuery folderVolume = queryFolderVolume;
};

// The content of one main window: the empty face (status, folder, buttons or busy
// indicator) and the result face (volume gauges, information panel, "Sort By", rows).
// Shows and drives the window's state (its scan control with the result slot, and its folder
// selection), which the shell made for it and which outlives it. GUI thread only.
//
// Each time the empty face's status line comes on screen anew (the window shown for the
// first time, or a result given up for the empty face), the saved folder is loaded, from
// the event loop, so that a folder panel it may open never runs inside a show or a click.
class ContentView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    ContentView(AppData& appData, WindowState& state, ContentServices services,
                QWidget* parent = nullptr);
    ~ContentView() override;

    [[nodiscard]] ScanController& scanControl();
    [[nodiscard]] FolderSelection& folderSelection();
    [[nodiscard]] EmptyFaceView& emptyFace() const { return *m_emptyFace; }
    [[nodiscard]] ResultFaceView& resultFace() const { return *m_resultFace; }
    [[nodiscard]] bool showsResult() const;
signals:
    // After loadSavedFolder ran for a status line that came on screen (tests wait on it).
    void savedFolderLoaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectButtons();
    void showFace();
    // Follows an edit of the result without a rescan: after a removal, rows stay expanded,
    // sizes and order follow; after a folder was scanned again, the rows start anew.
    void followEdit(const ResultEdit& edit);
    void loadSavedFolderIfDue();

    AppData& m_appData;
    ScanController* m_scans;      // the window state's
    FolderSelection* m_selection; // the window state's
    QStackedLayout* m_faces;
    EmptyFaceView* m_emptyFace;
    ResultFaceView* m_resultFace;
    bool m_statusLineDue = true; // the empty face's status line has not been seen yet
};
