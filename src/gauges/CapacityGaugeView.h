// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GaugeReading.h"

#include <QWidget>

// A small circular capacity gauge: a dim ring, an arc filled clockwise from the top to
// the reading, and the whole-number percentage inside in the band colour, shrunk down to
// half its size when it does not fit. Paints only what it is given.
class CapacityGaugeView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapacityGaugeView)

public:
    static constexpr int kDiameter = 46;

    explicit CapacityGaugeView(GaugeReading reading, QWidget* parent = nullptr);

    [[nodiscard]] const GaugeReading& reading() const { return m_reading; }
    // The number as drawn ("74", "-5"), empty when the reading has none.
    [[nodiscard]] QString numberText() const;

    [[nodiscard]] QSize sizeHint() const override { return {kDiameter, kDiameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool isOnDarkBackground() const;
    void paintRing(QPainter& painter, const QColor& color) const;
    void paintNumber(QPainter& painter, const QColor& color) const;

    GaugeReading m_reading;
};
