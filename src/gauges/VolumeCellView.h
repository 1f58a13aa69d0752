// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VolumeInfo.h"

#include <QWidget>

class CapacityGaugeView;
class QLabel;

// One cell of the volume grid, 140 points wide: the gauge, then the name, capacity and
// free space on two lines, and the file-system type. Texts too wide for the cell are
// elided, with the whole text as the tooltip.
class VolumeCellView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumeCellView)

public:
    static constexpr int kCellWidth = 140;

    VolumeCellView(const VolumeInfo& volume, bool showPercentFull, QWidget* parent = nullptr);

    [[nodiscard]] const CapacityGaugeView* gauge() const { return m_gauge; }
    // The texts as given, before any eliding: name, capacity lines, type.
    [[nodiscard]] QStringList texts() const { return m_texts; }

private:
    QLabel* addText(const QString& text, const QFont& font);

    CapacityGaugeView* m_gauge = nullptr;
    QStringList m_texts;
    int m_textWidth = 0;
};
