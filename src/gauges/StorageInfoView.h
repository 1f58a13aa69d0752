// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"

#include <QWidget>

class VolumeCellView;

// A grid of volume cells: a painted circular capacity gauge, then name, capacity,
// "N free" and type. A pure view: it draws what it is given and queries nothing.
// Shared by the main window (four columns) and the desktop widget (one or two).
// Cells are 140 points wide, centred in equal columns, with 10 points between rows; a
// column count below 1 counts as 1. GUI thread only.
class StorageInfoView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StorageInfoView)

public:
    StorageInfoView(QList<VolumeInfo> volumes, int columns, bool showPercentFull,
                    QWidget* parent = nullptr);

    // Rebuilds the cells from new inputs (the owner calls this when it redraws).
    void setVolumes(QList<VolumeInfo> volumes, int columns, bool showPercentFull);

    [[nodiscard]] const QList<VolumeInfo>& volumes() const { return m_volumes; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] bool showPercentFull() const { return m_showPercentFull; }
    // The cells in list order.
    [[nodiscard]] QList<const VolumeCellView*> cells() const;

private:
    void rebuild();

    QList<VolumeInfo> m_volumes;
    int m_columns = 1;
    bool m_showPercentFull = true;
    QWidget* m_grid = nullptr; // owned through the layout; replaced whole by rebuild()
};
