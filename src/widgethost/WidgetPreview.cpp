// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetPreview.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace dunmarrow {

// Renders a widget face into a pixmap for each new entry and paints that still picture, while the
// mouse handlers tell a click from a drag. A left press arms m_pressed; moving past the platform's
// drag distance disarms it and starts the drag, so a later release emits no chosen(). A release
// inside the preview while still armed counts as the click.
WidgetPreview::WidgetPreview(std::shared_ptr<const WidgetDefinition> definition,
                             WidgetFamily family, QWidget* parent)
    : QWidget(parent), m_family(family), m_face(new WidgetFace(std::move(definition), family, this))
{
    // The face stays hidden because it only serves as the source for grab(), which renders hidden
    // widgets too.
    m_face->hide();
    setFixedSize(widgetFamilySize(family) * kScale);
    setCursor(Qt::PointingHandCursor);
}

void WidgetPreview::showEntry(const AnyEntry& entry)
{
    m_face->showEntry(entry);
    m_picture = m_face->grab();
    update();
}

void WidgetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

void WidgetPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressPosition = event->position().toPoint();
}

void WidgetPreview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint moved = event->position().toPoint() - m_pressPosition;
    if (!m_pressed || moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed first, since drag() blocks in QDrag::exec() until the drop.
    m_pressed = false;
    drag(m_pressPosition);
}

void WidgetPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit chosen();
    m_pressed = false;
}

void WidgetPreview::drag(const QPoint& hotSpot)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(new QMimeData);
    // With kScale at 1.0, a press at (40, 25) and a drop at (900, 500) report (860, 475).
    const QPoint fullHotSpot = hotSpot / kScale;
    drag->setPixmap(m_picture);
    drag->setHotSpot(fullHotSpot);
    // The desktop accepts no drops, so a drag that nobody took is a placement.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction &&
        !window()->geometry().contains(QCursor::pos()))
        emit droppedAt(QCursor::pos() - fullHotSpot);
}

} // namespace dunmarrow
