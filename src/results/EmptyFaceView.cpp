// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmptyFaceView.h"

#include "BusyIndicatorView.h"
#include "DisplayPath.h"
#include "ExtraKey.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the chosen folder with either the buttons or the busy indicator, depending on whether a
// scan is in progress. Both areas are built once, and showScanState then swaps their visibility
// and refreshes the texts. Folder changes are drawn at once when idle, but during a scan they pass
// through a single-shot timer that limits how often the label is redrawn. The constructor ends by
// applying the current state, since no signal has reported it yet.
EmptyFaceView::EmptyFaceView(AppData& appData, QWidget* parent)
    : QWidget(parent), m_appData(appData), m_status(new QLabel(this)), m_folder(new QLabel(this)),
      m_buttons(makeButtons()), m_indicatorArea(makeIndicator())
{
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setWordWrap(true);
    m_folder->setAlignment(Qt::AlignCenter);
    m_status->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_status);
    layout->addWidget(m_folder);
    layout->addWidget(m_buttons, 0, Qt::AlignHCenter);
    layout->addWidget(m_indicatorArea, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(&m_appData, &AppData::scanInProgressChanged, this, &EmptyFaceView::showScanState);
    m_folderRedraw.setSingleShot(true);
    m_folderRedraw.setInterval(kScanRedrawMs);
    connect(&m_folderRedraw, &QTimer::timeout, this, &EmptyFaceView::showFolder);
    connect(&m_appData, &AppData::currentDirectoryChanged, this, &EmptyFaceView::folderChanged);
    showScanState();
}

QWidget* EmptyFaceView::makeButtons()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    m_selectFolder = new QPushButton(tr("Select Folder"), area);
    m_selectFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // A button holds one shortcut, and a second setShortcut would replace Ctrl+S, so Ctrl+O is
    // added separately.
    addExtraKey(m_selectFolder, QKeySequence(Qt::CTRL | Qt::Key_O));
    m_begin = new QPushButton(tr("Begin"), area);
    m_begin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    layout->addWidget(m_selectFolder, 0, Qt::AlignHCenter);
    layout->addWidget(m_begin, 0, Qt::AlignHCenter);
    return area;
}

QWidget* EmptyFaceView::makeIndicator()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, kIndicatorTopPadding, 0, 0);
    m_indicator = new BusyIndicatorView(2.0, area);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    return area;
}

void EmptyFaceView::showScanState()
{
    const bool scanning = m_appData.scanInProgress();
    m_status->setText(scanning ? tr("Scanning file sizes...")
                               : tr("Select folder and click Begin"));
    m_selectFolder->setEnabled(!scanning);
    m_begin->setEnabled(!scanning);
    m_buttons->setVisible(!scanning);
    m_indicatorArea->setVisible(scanning);
    // The folder's sentence depends on the scan state too, so it is redrawn even when the folder
    // itself has not changed.
    showFolder();
}

void EmptyFaceView::folderChanged()
{
    // The first change during a scan starts the timer and later ones leave it running. Restarting
    // it each time would put off the redraw for as long as changes kept coming faster than the
    // interval.
    if (!m_appData.scanInProgress())
        showFolder();
    else if (!m_folderRedraw.isActive())
        m_folderRedraw.start();
}

void EmptyFaceView::showFolder()
{
    // A direct redraw makes a pending one needless, for example when the scan ends before the
    // timer fires. The directory is read here, not when the change was signalled, so a delayed
    // redraw shows the latest folder.
    m_folderRedraw.stop();
    const QString sentence =
        m_appData.scanInProgress() ? tr("Current Directory: %1") : tr("Selected Folder: %1");
    m_folder->setText(sentence.arg(displayPath(m_appData.currentDirectory())));
}
