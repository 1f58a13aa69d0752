// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentView.h"

#include "EmptyFaceView.h"
#include "FolderItemModel.h"
#include "FolderView.h"
#include "InformationPanelView.h"
#include "ResultFaceView.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// Switches between two stacked faces according to whether the scan controller holds a result, and
// wires their buttons to the scan controller and the folder selection. A change of the folder goes
// through showFace, which chooses the face, while an edit of the stored result goes to the result
// face without switching. The saved folder is loaded through one gate, tried both when the window
// is shown and when the empty face is chosen.
ContentView::ContentView(AppData& appData, WindowState& state, ContentServices services,
                         QWidget* parent)
    : QWidget(parent), m_appData(appData), m_scans(&state.scans()), m_selection(&state.selection()),
      m_faces(new QStackedLayout), m_emptyFace(new EmptyFaceView(appData, this)),
      m_resultFace(new ResultFaceView(
          appData, {std::move(services.mountedVolumes), std::move(services.folderVolume)}, this))
{
    auto* root = new QVBoxLayout(this); // the style's default padding on all four edges
    root->addLayout(m_faces);
    m_faces->addWidget(m_emptyFace);
    m_faces->addWidget(m_resultFace);
    connectButtons();
    connect(m_scans, &ScanController::folderChanged, this, &ContentView::showFace);
    connect(&m_scans->results(), &ResultStore::edited, this, &ContentView::followEdit);
    showFace();
}

ContentView::~ContentView() = default;

ScanController& ContentView::scanControl()
{
    return *m_scans;
}

FolderSelection& ContentView::folderSelection()
{
    return *m_selection;
}

bool ContentView::showsResult() const
{
    return m_faces->currentWidget() == m_resultFace;
}

void ContentView::followEdit(const ResultEdit& edit)
{
    // A removal is applied to the existing model; any other edit replaces the whole tree.
    if (const TreeRemoval* removal = edit.removal())
        m_resultFace->folderView()->folderModel().applyRemoval(*removal);
    else
        m_resultFace->setResult(edit.tree());
}

void ContentView::connectButtons()
{
    const auto selectFolder = [this] { m_selection->selectFolder(); };
    connect(m_emptyFace->selectFolderButton(), &QPushButton::clicked, this, selectFolder);
    connect(m_emptyFace->beginButton(), &QPushButton::clicked, m_scans, &ScanController::beginScan);
    InformationPanelView* information = m_resultFace->informationPanel();
    connect(information->selectNewFolderButton(), &QPushButton::clicked, this, selectFolder);
    connect(information->rescanButton(), &QPushButton::clicked, m_scans,
            &ScanController::rescanFolder);
}

void ContentView::showFace()
{
    const ScanController::Result& result = m_scans->folder();
    // Passed on even when empty, so the result face also hears that a result was given up.
    m_resultFace->setResult(result);
    if (result) {
        m_faces->setCurrentWidget(m_resultFace);
        return;
    }
    // Must be asked before the switch below, after which it would be false every time. A change
    // that finds the empty face already up does not make another load due.
    if (showsResult())
        m_statusLineDue = true;
    m_faces->setCurrentWidget(m_emptyFace);
    loadSavedFolderIfDue();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadSavedFolderIfDue();
}

void ContentView::loadSavedFolderIfDue()
{
    // The constructor's call stops here because the window is not visible yet; the flag stays set,
    // and the first show event gets through.
    if (!m_statusLineDue || showsResult() || !isVisible())
        return;
    // Cleared before the call is queued, so a second show or folder change before the event loop
    // runs cannot queue another load.
    m_statusLineDue = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_selection->loadSavedFolder();
            emit savedFolderLoaded();
        },
        Qt::QueuedConnection);
}
