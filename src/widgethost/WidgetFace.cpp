// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetFace.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace dunmarrow {

// Hosts one view at a time in a layout that keeps it clear of the painted edge. Each new entry
// gets a newly built view, while the base and backdrop are drawn by the face itself beneath it.
WidgetFace::WidgetFace(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
                       QWidget* parent)
    : QWidget(parent), m_definition(std::move(definition))
{
    setFixedSize(widgetFamilySize(family));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kContentMargin, kContentMargin, kContentMargin, kContentMargin);
}

void WidgetFace::showEntry(const AnyEntry& entry)
{
    QWidget* view = m_definition->createView(entry, this);
    // The old view leaves the layout before it is deleted, and the new one takes over its place.
    if (m_view) {
        delete layout()->replaceWidget(m_view, view); // the old item is ours to free
        delete m_view;
    } else {
        layout()->addWidget(view);
    }
    m_view = view;
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_view->show();
}

void WidgetFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen one pixel wide is centred on its path; moved in by half a pixel, the stroke covers
    // whole pixels and stays inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.setClipPath(shape);
    painter.fillRect(bounds, palette().color(QPalette::Window));
    m_definition->paintBackground(painter, bounds, palette());
    // Half of the stroke lies outside the path, and the clip would cut it off.
    painter.setClipping(false);
    QColor edge = palette().color(QPalette::Dark);
    edge.setAlphaF(0.5f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}

} // namespace dunmarrow
