// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetFace.h"

#include <QWidget>

class QMenu;

namespace dunmarrow {

// One placed widget on the desktop: a borderless window kept below normal windows, with
// rounded corners, moved by dragging with the left button (under native Wayland the
// compositor moves it and places it at start, and nothing keeps it below others). It only
// reports what the user asks for; the host decides.
class WidgetWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetWindow)

public:
    WidgetWindow(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
                 QWidget* parent = nullptr);

    [[nodiscard]] WidgetFace* face() const { return m_face; }
    // The context menu, built afresh; the caller owns it.
    [[nodiscard]] QMenu* createContextMenu();

signals:
    // A drag ended with the window's top-left at position.
    void moved(QPoint position);
    void editRequested();
    void removeRequested();
    void galleryRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    WidgetFace* m_face;
    QPoint m_grabOffset;
    bool m_dragging = false;
};

} // namespace dunmarrow
