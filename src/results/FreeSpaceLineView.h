// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderVolumeFigures.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// How much of the selected folder's volume is free: a titled bar filled to the free share
// and tinted by it (red, yellow, green), and the whole percentage beside it. GUI thread only.
class FreeSpaceLineView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeSpaceLineView)

public:
    // Bar steps: QProgressBar holds ints, volumes hold more bytes than an int counts.
    static constexpr int kSteps = 1 << 20;

    explicit FreeSpaceLineView(QWidget* parent = nullptr);

    // Shows the figures; false (and nothing changed) when no share can be formed.
    [[nodiscard]] bool setFigures(const FolderVolumeFigures::FreeSpace& figures);

    [[nodiscard]] QLabel* title() const { return m_title; }
    [[nodiscard]] QProgressBar* bar() const { return m_bar; }
    [[nodiscard]] QLabel* percentText() const { return m_percent; }
    [[nodiscard]] QColor tint() const;

private:
    QLabel* m_title;
    QProgressBar* m_bar;
    QLabel* m_percent;
};
