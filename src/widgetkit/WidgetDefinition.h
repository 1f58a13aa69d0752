// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnyEntry.h"
#include "IntentParameter.h"
#include "TimelineContext.h"

#include <QPalette>

class QPainter;
class QWidget;

namespace dunmarrow {

// One kind of widget an extension offers: its configuration, its provider and its view.
//
// Threading: snapshot() and timeline() are called off the GUI thread, possibly several at
// once, so they must not touch shared mutable state; everything else runs on the GUI
// thread. The host keeps the extension loaded while any of its objects are alive.
class WidgetDefinition
{
public:
    virtual ~WidgetDefinition() = default;

    // Identifies the widget in the host's configuration; never changes between versions.
    [[nodiscard]] virtual QString kind() const = 0;
    // Name shown in the gallery; empty lets the host choose (it uses the extension's name).
    [[nodiscard]] virtual QString displayName() const { return {}; }
    [[nodiscard]] virtual IntentDescription intent() const = 0;

    // Something to draw at once, before real data is ready.
    [[nodiscard]] virtual AnyEntry placeholder(const TimelineContext& context) const = 0;
    // One current entry for previews such as the gallery.
    [[nodiscard]] virtual AnyEntry snapshot(const IntentValues& values,
                                            const TimelineContext& context) const = 0;
    [[nodiscard]] virtual AnyTimeline timeline(const IntentValues& values,
                                               const TimelineContext& context) const = 0;

    // A new view drawing entry (one this definition made), owned by parent.
    [[nodiscard]] virtual QWidget* createView(const AnyEntry& entry, QWidget* parent) const = 0;
    // Paints the widget's backdrop into rect, over the host's own opaque base.
    virtual void paintBackground(QPainter& painter, const QRectF& rect,
                                 const QPalette& palette) const = 0;
};

} // namespace dunmarrow
