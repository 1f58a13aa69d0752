// SPDX-License-Identifier: GPL-3.0-or-later
#include "SymbolIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <functional>

namespace {

// Each drawing works in a 24 x 24 box, in the pen colour it is given.
using Drawing = std::function<void(QPainter&, const QColor&)>;

// Eight teeth and a disc are joined into one shape and the hole is cut out of it, so a single fill
// leaves the centre transparent and paints no overlap twice.
void drawGear(QPainter& p, const QColor& color)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        // Points are rotated about the origin first and then moved to the centre. At i = 2 the
        // turn is 90 degrees, so the tooth's outer end (0, -11) becomes (11, 0) and lands at (23,
        // 12).
        turn.translate(12, 12).rotate(i * 45.0);
        // A tooth spans radius 6 to 11 and so starts inside the disc of radius 7.5, which leaves
        // no gap between them.
        teeth.addPolygon(turn.map(QPolygonF(QRectF(-1.8, -11, 3.6, 5))));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 7.5, 7.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.fillPath(ring.united(teeth).subtracted(hole), color);
}

void drawInfoCircle(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 1.8));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The dot and the bar are filled without a pen, as an outline would make them larger than
    // their given sizes.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 7.3), 1.4, 1.4);
    p.drawRoundedRect(QRectF(10.9, 10.2, 2.2, 7.6), 1, 1);
}

void drawQuestionMark(QPainter& p, const QColor& color)
{
    QPainterPath hook;
    hook.moveTo(7.5, 8.5);
    // A negative sweep runs clockwise: from the left side at 180 degrees over the top to -50, the
    // lower right, where the curve turns down to the stem.
    hook.arcTo(QRectF(7.5, 3.5, 9, 9), 180, -230);
    hook.quadTo(12, 12.5, 12, 15);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 19.6), 1.6, 1.6);
}

// The filled disc covers the square's lower right corner, and the plus is drawn in the palette's
// Base colour to stand out from the disc.
void drawWidgetBadgePlus(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 1.8));
    p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(17.5, 17.5), 6, 6);
    p.setPen(
        QPen(QGuiApplication::palette().color(QPalette::Base), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
    p.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
}

// An unknown symbol gives an empty function, which drawnSymbolIcon tests before use.
Drawing drawingFor(const QString& symbol)
{
    if (symbol == u"gear")
        return drawGear;
    if (symbol == u"info.circle")
        return drawInfoCircle;
    if (symbol == u"questionmark")
        return drawQuestionMark;
    if (symbol == u"widget.small.badge.plus")
        return drawWidgetBadgePlus;
    return {};
}

// Names are in order of preference; an unknown symbol has none.
QStringList themeNamesFor(const QString& symbol)
{
    if (symbol == u"gear")
        return {QStringLiteral("preferences-system"), QStringLiteral("emblem-system")};
    if (symbol == u"info.circle")
        return {QStringLiteral("help-about"), QStringLiteral("dialog-information")};
    if (symbol == u"questionmark")
        return {QStringLiteral("help-faq"), QStringLiteral("help-contents")};
    if (symbol == u"widget.small.badge.plus")
        return {QStringLiteral("list-add")};
    return {};
}

// Paints at whatever size and state is asked, in the palette's text colour.
class SymbolIconEngine : public QIconEngine
{
public:
    explicit SymbolIconEngine(Drawing drawing) : m_drawing(std::move(drawing)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const auto group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // The palette is read at each paint, so a changed colour scheme shows at the next repaint.
        const QColor color = QGuiApplication::palette().color(group, QPalette::WindowText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = qMin(rect.width(), rect.height());
        painter->translate(rect.center() - QPointF(side / 2, side / 2) + QPointF(0.5, 0.5));
        // Maps the 24-unit box to the shorter side: at 48 pixels the factor is 2.
        painter->scale(side / 24.0, side / 24.0);
        m_drawing(*painter, color);
        painter->restore();
    }
    // The base class paints into an unfilled pixmap; start from a transparent one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return image;
    }
    // The copy is a new engine that belongs to the caller.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_drawing); }

private:
    Drawing m_drawing;
};

} // namespace

QIcon drawnSymbolIcon(const QString& symbol)
{
    Drawing drawing = drawingFor(symbol);
    // QIcon takes ownership of the engine; an unknown symbol gives a null icon.
    return drawing ? QIcon(new SymbolIconEngine(std::move(drawing))) : QIcon();
}

QIcon symbolIcon(const QString& symbol)
{
    // The first name the icon theme has wins: "gear" tries preferences-system, then emblem-system,
    // and is drawn here if neither exists.
    for (const QString& name : themeNamesFor(symbol)) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return drawnSymbolIcon(symbol);
}
