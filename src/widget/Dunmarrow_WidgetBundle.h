// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetDefinition.h"

#include <QList>
#include <memory>

namespace dunmarrow {

// Every widget the extension offers.
class Dunmarrow_WidgetBundle
{
public:
    [[nodiscard]] static QList<std::shared_ptr<const WidgetDefinition>> body();
};

} // namespace dunmarrow
