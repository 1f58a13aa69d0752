// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"

#include <QWidget>

// A grid of volume cells: a painted circular capacity gauge, then name, capacity,
// "N free" and type. A pure view: it draws what it is given and queries nothing.
// Shared by the main window (four columns) and the desktop widget (one or two).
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

private:
    void rebuild();

    QList<VolumeInfo> m_volumes;
    int m_columns = 1;
    bool m_showPercentFull = true;
};
