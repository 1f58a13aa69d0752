// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WidgetFamily.h"

#include <QString>

namespace dunmarrow {

// The size's name as the user reads it ("Small", "Medium", ...), translated.
[[nodiscard]] QString familyDisplayName(WidgetFamily family);

} // namespace dunmarrow
