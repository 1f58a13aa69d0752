// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetWindow.h"

#include "DesktopWindowHints.h"
#include "RoundedCorners.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace dunmarrow {

namespace {

// An ordinary top-level window, not Qt::Tool: see markAsDesktopWidget. Kept below other
// windows where the window system lets a client ask for that.
Qt::WindowFlags widgetWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (desktopPlacementWorks())
        flags |= Qt::WindowStaysOnBottomHint;
    return flags;
}

} // namespace

// The face fills the whole window: the layout has no margins and the window is fixed at the
// family's size, for example 364 by 170 for systemMedium.
WidgetWindow::WidgetWindow(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
                           QWidget* parent)
    : QWidget(parent, widgetWindowFlags()),
      m_face(new WidgetFace(std::move(definition), family, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setFixedSize(widgetFamilySize(family));
    cutRoundedCornersWithoutCompositor(*this, WidgetFace::kCornerRadius);
    markAsDesktopWidget(*this);
}

// The menu is a child of this window, so it goes with the window at the latest. Its actions
// forward straight to the window's signals, which carry no id, so the receiver has to know which
// window sent them.
QMenu* WidgetWindow::createContextMenu()
{
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("Edit Widget...")), &QAction::triggered, this,
            &WidgetWindow::editRequested);
    connect(menu->addAction(tr("Remove Widget")), &QAction::triggered, this,
            &WidgetWindow::removeRequested);
    menu->addSeparator();
    connect(menu->addAction(tr("Edit Widgets...")), &QAction::triggered, this,
            &WidgetWindow::galleryRequested);
    return menu;
}

void WidgetWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Under native Wayland only the compositor moves windows, and no client learns where.
    if (!desktopPlacementWorks() && windowHandle() && windowHandle()->startSystemMove())
        return;
    // Keeps the grabbed point under the cursor: a window at (100, 100) pressed at (130, 120) gives
    // (30, 20), so a cursor at (200, 150) moves it to (170, 130).
    m_grabOffset = event->globalPosition().toPoint() - pos();
    m_dragging = true;
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_grabOffset);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    // A left click without movement gets here too and reports the unchanged position.
    emit moved(pos());
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // popup() returns at once, so the menu has to delete itself; otherwise each right click would
    // leave another one behind until the window goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace dunmarrow
