// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetDefinition.h"

#include <QList>
#include <QtPlugin>
#include <memory>

namespace dunmarrow {

// What a widget extension plugin implements. The plugin class also carries
// Q_PLUGIN_METADATA(IID DunmarrowWidgetExtension_iid FILE "...json"); the JSON's "Name"
// is shown in the host's gallery.
class WidgetExtension
{
public:
    virtual ~WidgetExtension() = default;
    // The widgets this extension offers, each of a distinct kind. Called on the GUI thread.
    [[nodiscard]] virtual QList<std::shared_ptr<const WidgetDefinition>> widgets() const = 0;
};

#define DunmarrowWidgetExtension_iid "org.dunmarrow.WidgetExtension/1"

} // namespace dunmarrow

Q_DECLARE_INTERFACE(dunmarrow::WidgetExtension, DunmarrowWidgetExtension_iid)
