// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVBoxLayout;

// The translucent gray the window lays under panels and alternate result rows.
[[nodiscard]] QColor grayBackdrop(qreal opacity);

// A panel on a translucent gray backdrop with 10-point rounded corners; its content sits
// 10 points inside the top and bottom edges, and 10 clear points follow the backdrop, so
// the gap goes away with the panel. GUI thread only.
class RoundedPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedPanel)

public:
    static constexpr int kRadius = 10;
    static constexpr int kPadding = 10;
    static constexpr int kGapBelow = 10;

    RoundedPanel(qreal grayOpacity, QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* contentLayout() const { return m_layout; }
    [[nodiscard]] QColor backdrop() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_opacity;
    QVBoxLayout* m_layout;
};
