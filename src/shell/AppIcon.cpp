// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Drawn in a 256 x 256 box; keep in step with org.dunmarrow.Dunmarrow.svg.
void paintIcon(QPainter& p)
{
    QLinearGradient tile(0, 16, 0, 240);
    tile.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    tile.setColorAt(1, QColor(0x1d, 0x3f, 0x73));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 48, 48);

    // The 24-wide pen is centred on this circle, so with radius 72 the band covers radii 60 to 84
    // and leaves the middle free for the rows.
    const QRectF ring(56, 56, 144, 144);
    QColor track(Qt::white);
    track.setAlphaF(0.25f);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(track, 24));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 24, Qt::SolidLine, Qt::RoundCap));
    // Qt takes arc angles in sixteenths of a degree, and a negative span runs clockwise: from
    // twelve o'clock through 270 degrees to nine o'clock, leaving the faint track visible in the
    // upper left quarter.
    p.drawArc(ring, 90 * 16, -270 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal widths[] = {72, 52, 30};
    for (int row = 0; row < 3; ++row)
        p.drawRoundedRect(QRectF(92, 100 + row * 21, widths[row], 14), 7, 7);
}

} // namespace

QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the tile are never painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 256-unit drawing onto the image; size 64 scales by 0.25.
    painter.scale(size / 256.0, size / 256.0);
    paintIcon(painter);
    return image;
}

QIcon appIcon()
{
    // Painting every size costs a few milliseconds at start; an installed icon spares it.
    if (QIcon::hasThemeIcon(appIconName))
        return QIcon::fromTheme(appIconName);
    QIcon drawn;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        drawn.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return QIcon::fromTheme(appIconName, drawn);
}
