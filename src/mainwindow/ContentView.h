// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderPicker.h"
#include "FolderVolumeFigures.h"
#include "ScanController.h"
#include "SettingsStore.h"
#include "VolumeInfo.h"

#include <QWidget>
#include <functional>
#include <memory>

class EmptyFaceView;
class FolderSelection;
class QStackedLayout;
class ResultFaceView;

// What a main window needs from outside; all references outlive the window.
struct ContentServices
{
    SettingsStore& settings;
    FolderPicker& folderPicker;
    // Lists the mounted volumes; called off the GUI thread (it can block on a dead mount).
    std::function<QList<VolumeInfo>()> mountedVolumes;
    ScanController::ScanFunction scan;
    // The selected folder's volume figures; called off the GUI thread, like mountedVolumes.
    FolderVolumeQuery folderVolume = queryFolderVolume;
    // When set, used instead of `scan`: a walk that takes the stored measures and stops.
    ScanController::StoppableScan stoppableScan = {};
};

// The content of one main window: the empty face (status, folder, buttons or busy
// indicator) and the result face (volume gauges, information panel, "Sort By", rows).
// Owns its result slot through its own ScanController. GUI thread only.
//
// Each time the empty face's status line comes on screen anew (the window shown for the
// first time, or a result given up for the empty face), the saved folder is loaded, from
// the event loop, so that a folder panel it may open never runs inside a show or a click.
class ContentView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    ContentView(AppData& appData, ContentServices services, QWidget* parent = nullptr);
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
    void loadSavedFolderIfDue();

    AppData& m_appData;
    ScanController* m_scans; // child
    std::unique_ptr<FolderSelection> m_selection;
    QStackedLayout* m_faces;
    EmptyFaceView* m_emptyFace;
    ResultFaceView* m_resultFace;
    bool m_statusLineDue = true; // the empty face's status line has not been seen yet
};
