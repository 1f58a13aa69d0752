// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Provider.h"
#include "WidgetDefinition.h"

namespace dunmarrow {

// The volume gauge widget: its configuration, provider, entry view and backdrop.
class Dunmarrow_Widget final : public WidgetDefinition
{
public:
    static inline const QString widgetKind = QStringLiteral("Dunmarrow_Widget");

    // Reads the real mounted volumes and the system clock.
    Dunmarrow_Widget();
    explicit Dunmarrow_Widget(Provider provider);

    [[nodiscard]] QString kind() const override { return widgetKind; }
    [[nodiscard]] IntentDescription intent() const override;
    [[nodiscard]] AnyEntry placeholder(const TimelineContext& context) const override;
    [[nodiscard]] AnyEntry snapshot(const IntentValues& values,
                                    const TimelineContext& context) const override;
    [[nodiscard]] AnyTimeline timeline(const IntentValues& values,
                                       const TimelineContext& context) const override;
    [[nodiscard]] QWidget* createView(const AnyEntry& entry, QWidget* parent) const override;
    void paintBackground(QPainter& painter, const QRectF& rect,
                         const QPalette& palette) const override;

    // The tertiary fill: a faint neutral tint that lets the host's base show through.
    [[nodiscard]] static QColor tertiaryFill(const QPalette& palette);

private:
    Provider m_provider;
};

} // namespace dunmarrow
