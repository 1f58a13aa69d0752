// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_Widget.h"

#include "Dunmarrow_WidgetEntryView.h"
#include "MountedVolumes.h"

#include <QPainter>

namespace dunmarrow {

// Connects the volume gauge to the host's type-erased widget interface. Stored values become a
// ConfigurationAppIntent, the provider turns that into SimpleEntry data, and the result is wrapped
// as AnyEntry or AnyTimeline. createView() later unwraps an entry to build its view. This
// constructor delegates to the other one with the real volume reader and clock.
Dunmarrow_Widget::Dunmarrow_Widget()
    : Dunmarrow_Widget(
          Provider([] { return getMountedVolumes(); }, std::make_shared<SystemClock>()))
{
}

Dunmarrow_Widget::Dunmarrow_Widget(Provider provider) : m_provider(std::move(provider)) {}

IntentDescription Dunmarrow_Widget::intent() const
{
    return ConfigurationAppIntent::description();
}

AnyEntry Dunmarrow_Widget::placeholder(const TimelineContext& context) const
{
    return AnyEntry::make(m_provider.placeholder(context));
}

AnyEntry Dunmarrow_Widget::snapshot(const IntentValues& values,
                                    const TimelineContext& context) const
{
    return AnyEntry::make(m_provider.snapshot(ConfigurationAppIntent::fromValues(values), context));
}

AnyTimeline Dunmarrow_Widget::timeline(const IntentValues& values,
                                       const TimelineContext& context) const
{
    return eraseTimeline(m_provider.timeline(ConfigurationAppIntent::fromValues(values), context));
}

QWidget* Dunmarrow_Widget::createView(const AnyEntry& entry, QWidget* parent) const
{
    // A null result here leads to a default entry: no volumes, with the caption for percent used.
    const SimpleEntry* simple = entry.get<SimpleEntry>();
    return new Dunmarrow_WidgetEntryView(simple ? *simple : SimpleEntry{}, parent);
}

void Dunmarrow_Widget::paintBackground(QPainter& painter, const QRectF& rect,
                                       const QPalette& palette) const
{
    painter.fillRect(rect, tertiaryFill(palette));
}

QColor Dunmarrow_Widget::tertiaryFill(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor mid = palette.color(QPalette::Mid);
    // Averages the two colours channel by channel: 240 and 160 give 200. Integer division drops a
    // half.
    QColor fill((window.red() + mid.red()) / 2, (window.green() + mid.green()) / 2,
                (window.blue() + mid.blue()) / 2);
    // Set separately because a colour built from three channels is fully opaque.
    fill.setAlphaF(0.35f);
    return fill;
}

} // namespace dunmarrow
