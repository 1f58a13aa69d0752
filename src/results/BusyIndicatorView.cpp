// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyIndicatorView.h"

#include <QPainter>
#include <QtMath>

BusyIndicatorView::BusyIndicatorView(qreal scale, QWidget* parent) : QWidget(parent)
{
    const int side = qRound(kNaturalSize * scale);
    setFixedSize(side, side);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void BusyIndicatorView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(side * 0.09);
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the current step is brightest; those behind it fade out.
        const int age = (m_step - spoke + kSpokes) % kSpokes;
        QColor color = pen.color();
        // Opacity drops by a tenth per step of age: 1.0 at age 0, 0.9 at age 1, 0.3 at age 7, so
        // the oldest spoke still shows.
        color.setAlphaF(float(1.0 - 0.8 * age / kSpokes));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * spoke / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}

void BusyIndicatorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void BusyIndicatorView::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}
