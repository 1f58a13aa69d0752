// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapacityGaugeView.h"

#include "GaugeColors.h"
#include "TextStyles.h"

#include <QPainter>

namespace {

// Paints a round gauge of fixed size: a faint full ring, an arc over it for the fill, and the
// number in the middle. paintEvent picks one colour from the reading's band and the background's
// lightness, then hands it to paintRing and paintNumber. The number and the fill are separate
// parts of the reading, so the ring is drawn even when there is no number.
constexpr qreal kRingWidth = 5.5;
constexpr qreal kTrackOpacity = 0.28;

// The largest font from `base` down to half of it whose text fits `width`.
QFont fittingFont(QFont font, const QString& text, qreal width)
{
    const qreal full = font.pointSizeF();
    // Goes down in half points: a base of 11 tries 11, 10.5 and so on to 5.5. If none fits, the
    // half size is returned although the text is still too wide, and the caller must shorten it.
    for (qreal size = full; size >= full / 2; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
    }
    font.setPointSizeF(full / 2);
    return font;
}

} // namespace

CapacityGaugeView::CapacityGaugeView(GaugeReading reading, QWidget* parent)
    : QWidget(parent), m_reading(reading)
{
    setFixedSize(kDiameter, kDiameter);
    setAccessibleName(numberText().isEmpty() ? tr("No percentage") : numberText() + u'%');
}

QString CapacityGaugeView::numberText() const
{
    return m_reading.number ? QString::number(*m_reading.number) : QString();
}

bool CapacityGaugeView::isOnDarkBackground() const
{
    // Lightness runs from 0 to 255, so 128 splits it in the middle. It is read at each paint, so a
    // changed palette counts from the next one.
    return palette().color(QPalette::Window).lightness() < 128;
}

void CapacityGaugeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = gaugeBandColor(m_reading.band, isOnDarkBackground());
    paintRing(painter, color);
    paintNumber(painter, color);
}

void CapacityGaugeView::paintRing(QPainter& painter, const QColor& color) const
{
    // The pen is centred on its path, so half its width falls outside; 2.75 plus 0.5 for the
    // smoothed edge keeps the stroke inside the widget.
    const qreal inset = kRingWidth / 2 + 0.5;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor track = color;
    track.setAlphaF(kTrackOpacity);
    painter.setPen(QPen(track, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    if (m_reading.fill <= 0)
        return;
    painter.setPen(QPen(color, kRingWidth, Qt::SolidLine, Qt::RoundCap));
    // A full or overfull reading is drawn as a closed ring, so the span below stays under one
    // turn.
    if (m_reading.fill >= 100) {
        painter.drawEllipse(ring);
        return;
    }
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    const int span = qRound(-m_reading.fill / 100 * 360 * 16);
    // Starts at twelve o'clock, and the negative span runs clockwise: a fill of 25 gives -1440, a
    // quarter turn to three o'clock.
    painter.drawArc(ring, 90 * 16, span);
}

void CapacityGaugeView::paintNumber(QPainter& painter, const QColor& color) const
{
    const QString text = numberText();
    if (text.isEmpty())
        return;
    const qreal inner = kDiameter - 2 * kRingWidth - 4;
    QFont base = scaledFont(font(), 1.1);
    base.setWeight(QFont::DemiBold);
    const QFont font = fittingFont(base, text, inner);
    painter.setFont(font);
    painter.setPen(color);
    // Changes the text only when even the half-size font was too wide.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, inner);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, shown);
}
