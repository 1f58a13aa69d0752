// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultFaceView.h"

#include "DisplayPath.h"
#include "FolderView.h"
#include "InformationPanelView.h"
#include "SortPickerView.h"
#include "VolumePanelView.h"

#include <QFrame>
#include <QVBoxLayout>

// Stacks the volume gauges, information panel, sort picker and result rows, and keeps both panels
// in step with AppData. A change signal or a showing leads to refresh(), which copies the values
// at hand and leaves the blocking platform queries to one queued call. Their answers go straight
// to the panels and end in queriesAnswered(). The rows take another path: setResult() hands the
// tree to the folder view, shown or not.
ResultFaceView::ResultFaceView(AppData& appData, ResultFaceQueries queries, QWidget* parent)
    : QWidget(parent), m_appData(appData), m_queries(std::move(queries)),
      m_volumes(new VolumePanelView(this)), m_information(new InformationPanelView(this)),
      m_sortPicker(new SortPickerView(appData, this)), m_folderView(new FolderView(appData, this))
{
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_volumes);
    layout->addWidget(m_information);
    layout->addWidget(m_sortPicker);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    layout->addWidget(divider);
    layout->addWidget(m_folderView, 1);

    // The braced list compiles only while these signals share one member-pointer type. Changes
    // while hidden are skipped, since showEvent() reads the values again.
    for (auto signal : {&AppData::selectedDirectoryChanged, &AppData::selectedDirectorySizeChanged,
                        &AppData::scanInProgressChanged, &AppData::showVolumesPanelChanged,
                        &AppData::showPercentFullChanged}) {
        connect(&m_appData, signal, this, [this] {
            if (isVisible())
                refresh();
        });
    }
}

ResultFaceView::~ResultFaceView() = default;

void ResultFaceView::setResult(std::shared_ptr<const FolderTree> tree)
{
    m_folderView->setTree(std::move(tree));
}

void ResultFaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void ResultFaceView::refresh()
{
    m_information->setFolder(displayPath(m_appData.selectedDirectory()),
                             m_appData.selectedDirectorySize());
    m_information->setScanning(m_appData.scanInProgress());
    m_volumes->setVisible(m_appData.showVolumesPanel());
    m_volumes->setShowPercentFull(m_appData.showPercentFull());
    scheduleQueries();
}

void ResultFaceView::scheduleQueries()
{
    if (m_queriesScheduled)
        return;
    m_queriesScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the visibility test: if it stayed set after that early return, no
            // later refresh could queue queries again.
            m_queriesScheduled = false;
            if (!isVisible())
                return;
            refreshVolumes();
            refreshFigures();
        },
        Qt::QueuedConnection);
}

void ResultFaceView::refreshVolumes()
{
    // A hidden panel costs no query; the change signal for switching it on leads back here.
    if (!m_appData.showVolumesPanel())
        return;
    m_volumeQuery.run(m_queries.mountedVolumes, [this](QList<VolumeInfo> volumes) {
        m_volumes->setVolumes(std::move(volumes));
        emit queriesAnswered();
    });
}

void ResultFaceView::refreshFigures()
{
    const QString path = displayPath(m_appData.selectedDirectory());
    // Figures of another folder must not stand while this one's are fetched.
    if (path != m_figuresPath)
        m_information->setFigures({});
    // The worker gets copies of the query and the path, so it touches no member from its own
    // thread.
    m_figureQuery.run([query = m_queries.folderVolume, path] { return query(path); },
                      [this, path](FolderVolumeFigures figures) {
                          // Recorded with the answer, not at the request, so asking again for the
                          // same folder leaves its figures up meanwhile.
                          m_figuresPath = path;
                          m_information->setFigures(figures);
                          emit queriesAnswered();
                      });
}
