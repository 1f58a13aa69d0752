// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

// An indeterminate circular progress indicator: a ring of spokes whose bright spot turns.
// Drawn at `scale` times its natural 20-point size. Animates only while visible.
// GUI thread only.
class BusyIndicatorView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyIndicatorView)

public:
    static constexpr int kNaturalSize = 20;
    static constexpr int kSpokes = 8;

    explicit BusyIndicatorView(qreal scale, QWidget* parent = nullptr);

    [[nodiscard]] bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
