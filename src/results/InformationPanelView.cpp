// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformationPanelView.h"

#include "ElidedPathLabel.h"
#include "ExtraKey.h"
#include "FreeSpaceLineView.h"
#include "RowText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Lays out a folder row, a volume line and a free-space line, and fills them with what the owner
// passes in. The constructor builds all widgets once; after that setFolder() and setScanning()
// touch only the folder row, while setFigures() decides which of the two lower lines are visible.
constexpr qreal kBackdropOpacity = 0.25;
}

InformationPanelView::InformationPanelView(QWidget* parent)
    : RoundedPanel(kBackdropOpacity, parent), m_volume(new QLabel(this)),
      m_freeSpace(new FreeSpaceLineView(this))
{
    const int padding = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    m_volume->setTextFormat(Qt::PlainText);
    m_volume->setAlignment(Qt::AlignCenter);
    m_volume->setContentsMargins(padding, padding, padding, padding);
    contentLayout()->addLayout(makeFolderRow());
    contentLayout()->addWidget(m_volume);
    contentLayout()->addWidget(m_freeSpace);
    // Both lines stay hidden until setFigures() has something to put in them.
    m_volume->hide();
    m_freeSpace->hide();
}

QLayout* InformationPanelView::makeFolderRow()
{
    m_folder = new ElidedPathLabel(this);
    m_selectNewFolder = new QPushButton(tr("Select New Folder"), this);
    m_selectNewFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // A button holds a single shortcut of its own, so the second key needs a separate object.
    addExtraKey(m_selectNewFolder, QKeySequence(Qt::CTRL | Qt::Key_O));
    m_rescan = new QPushButton(tr("Rescan Current Folder"), this);
    m_rescan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addExtraKey(m_rescan, QKeySequence(Qt::Key_F5));
    auto* row = new QHBoxLayout;
    // The buttons keep clear of the panel's rounded edge.
    const int padding = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    row->setContentsMargins(padding, 0, padding, 0);
    // Equal stretches at both ends keep the row centred in a wide panel.
    row->addStretch();
    row->addWidget(m_folder);
    row->addWidget(m_selectNewFolder);
    row->addWidget(m_rescan);
    row->addStretch();
    return row;
}

void InformationPanelView::setFolder(const QString& path, qint64 size)
{
    // The size stays whole; only the path is shortened when the line is too long.
    const QString pathAndSize = folderRowText(QStringLiteral("%1"), size);
    // pathAndSize still contains a literal %1, which arg() inserts without expanding it. The line
    // therefore reaches setPathLine() with one marker left, standing where the path belongs.
    m_folder->setPathLine(tr("Selected folder: %1").arg(pathAndSize), path);
}

void InformationPanelView::setScanning(bool scanning)
{
    // Only the rescan is blocked; choosing another folder stays possible during a scan.
    m_rescan->setEnabled(!scanning);
}

void InformationPanelView::setFigures(const FolderVolumeFigures& figures)
{
    m_volume->setVisible(figures.name.has_value());
    if (figures.name)
        m_volume->setText(tr("Volume of selected folder: %1").arg(*figures.name));
    // The order of the tests matters: the free space is read only when present, and a false from
    // its setFigures() hides the line too.
    const bool freeSpaceShown =
        figures.name && figures.freeSpace && m_freeSpace->setFigures(*figures.freeSpace);
    m_freeSpace->setVisible(freeSpaceShown);
}
