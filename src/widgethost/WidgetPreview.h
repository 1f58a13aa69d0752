// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetFace.h"

#include <QPixmap>
#include <QWidget>

namespace dunmarrow {

// A picture of a widget in one size, for the gallery, drawn at full size so its text reads
// as it will on the desktop. A click chooses it;
// a drag that ends outside the gallery places it where it was dropped.
class WidgetPreview : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetPreview)

public:
    static constexpr qreal kScale = 1.0;

    WidgetPreview(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
                  QWidget* parent = nullptr);

    void showEntry(const AnyEntry& entry);
    [[nodiscard]] WidgetFamily family() const { return m_family; }
    [[nodiscard]] const QPixmap& picture() const { return m_picture; }

signals:
    void chosen();
    // The widget's top-left, in global coordinates, at full size.
    void droppedAt(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drag(const QPoint& hotSpot);

    WidgetFamily m_family;
    WidgetFace* m_face;
    QPixmap m_picture;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

} // namespace dunmarrow
