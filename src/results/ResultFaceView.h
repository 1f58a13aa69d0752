// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "BackgroundQuery.h"
#include "FolderTree.h"
#include "FolderVolumeFigures.h"
#include "VolumeInfo.h"

#include <QWidget>
#include <functional>
#include <memory>

class FolderView;
class InformationPanelView;
class SortPickerView;
class VolumePanelView;

// The platform queries the result face repeats each time it is shown or what it reads
// changes. Both may block; they run off the GUI thread.
struct ResultFaceQueries
{
    std::function<QList<VolumeInfo>()> mountedVolumes;
    FolderVolumeQuery folderVolume;
};

// The window with a result: the volume gauges (when AppData.showVolumesPanel is on), the
// information panel, the "Sort By" picker, a divider and the result rows. Nothing fetched
// is kept across showings: every showing and every change of a value read from AppData
// asks again, and the answers replace what is on screen when they arrive.
// GUI thread only; AppData must outlive it.
class ResultFaceView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultFaceView)

public:
    ResultFaceView(AppData& appData, ResultFaceQueries queries, QWidget* parent = nullptr);
    ~ResultFaceView() override;

    void setResult(std::shared_ptr<const FolderTree> tree);

    [[nodiscard]] VolumePanelView* volumePanel() const { return m_volumes; }
    [[nodiscard]] InformationPanelView* informationPanel() const { return m_information; }
    [[nodiscard]] SortPickerView* sortPicker() const { return m_sortPicker; }
    [[nodiscard]] FolderView* folderView() const { return m_folderView; }

signals:
    // After fetched figures or volumes reached the screen (tests and screenshots wait).
    void queriesAnswered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The platform queries start once the current event is handled: a scan's completion
    // changes several values at once, and its printed lines come before the queries' own.
    void scheduleQueries();
    void refreshVolumes();
    void refreshFigures();

    AppData& m_appData;
    ResultFaceQueries m_queries;
    VolumePanelView* m_volumes;
    InformationPanelView* m_information;
    SortPickerView* m_sortPicker;
    FolderView* m_folderView;
    QString m_figuresPath; // the folder the shown figures belong to
    bool m_queriesScheduled = false;
    BackgroundQuery<QList<VolumeInfo>> m_volumeQuery{this};
    BackgroundQuery<FolderVolumeFigures> m_figureQuery{this};
};
