// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetExtension.h"

#include <QObject>

namespace dunmarrow {

// The plugin entry the widget host loads.
class Dunmarrow_WidgetExtension : public QObject, public WidgetExtension
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dunmarrow_WidgetExtension)
    Q_PLUGIN_METADATA(IID DunmarrowWidgetExtension_iid FILE "Dunmarrow_WidgetExtension.json")
    Q_INTERFACES(dunmarrow::WidgetExtension)

public:
    Dunmarrow_WidgetExtension() = default;

    [[nodiscard]] QList<std::shared_ptr<const WidgetDefinition>> widgets() const override;
};

} // namespace dunmarrow
