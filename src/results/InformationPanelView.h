// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ElidedPathLabel.h"
#include "FolderVolumeFigures.h"
#include "RoundedPanel.h"

class FreeSpaceLineView;
class QLabel;
class QPushButton;

// The selected folder with its total, the "Select New Folder" and "Rescan Current Folder"
// buttons, and, as far as the figures allow, the folder's volume and its free space.
// Only shows; the owner connects the buttons and supplies the figures. GUI thread only.
class InformationPanelView : public RoundedPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InformationPanelView)

public:
    explicit InformationPanelView(QWidget* parent = nullptr);

    void setFolder(const QString& path, qint64 size);
    void setScanning(bool scanning);
    // Hides what the figures cannot support: no name, no volume and no free-space line;
    // no free space (or a total of 0), no free-space line.
    void setFigures(const FolderVolumeFigures& figures);

    [[nodiscard]] ElidedPathLabel* folderLine() const { return m_folder; }
    [[nodiscard]] QPushButton* selectNewFolderButton() const { return m_selectNewFolder; }
    [[nodiscard]] QPushButton* rescanButton() const { return m_rescan; }
    [[nodiscard]] QLabel* volumeLine() const { return m_volume; }
    [[nodiscard]] FreeSpaceLineView* freeSpaceLine() const { return m_freeSpace; }

private:
    [[nodiscard]] QLayout* makeFolderRow();

    ElidedPathLabel* m_folder = nullptr;
    QPushButton* m_selectNewFolder = nullptr;
    QPushButton* m_rescan = nullptr;
    QLabel* m_volume;
    FreeSpaceLineView* m_freeSpace;
};
