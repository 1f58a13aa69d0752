// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetDefinition.h"

#include <QWidget>

namespace dunmarrow {

// A widget's visible face at its family's size: a rounded opaque base, the definition's
// backdrop over it, and the definition's view of the current entry inside. Used by the
// desktop windows and, rendered to a pixmap, by the gallery previews.
class WidgetFace : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetFace)

public:
    static constexpr qreal kCornerRadius = 20;
    static constexpr int kContentMargin = 12;

    WidgetFace(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
               QWidget* parent = nullptr);

    // Replaces the view with a new one built for entry.
    void showEntry(const AnyEntry& entry);
    [[nodiscard]] QWidget* view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const WidgetDefinition> m_definition;
    QWidget* m_view = nullptr;
};

} // namespace dunmarrow
