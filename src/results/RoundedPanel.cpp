// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// Draws a rounded gray backdrop behind whatever is added to the content layout. The bottom margin
// and paintEvent() must reserve the same kGapBelow, or content would run past the backdrop.
RoundedPanel::RoundedPanel(qreal grayOpacity, QWidget* parent)
    : QWidget(parent), m_opacity(grayOpacity), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, kPadding, 0, kPadding + kGapBelow);
}

QColor grayBackdrop(qreal opacity)
{
    QColor gray(Qt::gray);
    gray.setAlphaF(float(opacity));
    return gray;
}

QColor RoundedPanel::backdrop() const
{
    return grayBackdrop(m_opacity);
}

void RoundedPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A widget 100 high gets a backdrop 90 high; the last 10 stay unpainted.
    path.addRoundedRect(QRectF(rect().adjusted(0, 0, 0, -kGapBelow)), kRadius, kRadius);
    painter.fillPath(path, backdrop());
}
