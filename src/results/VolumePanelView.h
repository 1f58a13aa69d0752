// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RoundedPanel.h"
#include "VolumeInfo.h"

class QLabel;
class StorageInfoView;

// The gauges of every mounted volume under a small upper-case heading, on a light gray
// rounded backdrop. Shows the list it is given; the owner fetches it. GUI thread only.
class VolumePanelView : public RoundedPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumePanelView)

public:
    static constexpr int kColumns = 4;

    explicit VolumePanelView(QWidget* parent = nullptr);

    void setShowPercentFull(bool showPercentFull);
    void setVolumes(QList<VolumeInfo> volumes);

    [[nodiscard]] QLabel* heading() const { return m_heading; }
    [[nodiscard]] StorageInfoView* gauges() const { return m_gauges; }

private:
    QLabel* m_heading;
    StorageInfoView* m_gauges;
};
