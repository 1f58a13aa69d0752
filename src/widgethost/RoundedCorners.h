// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QWidget;

namespace dunmarrow {

// Without a compositing manager an X server cannot show translucent pixels: a window's
// transparent corners come out black. Such a window is cut to its rounded shape instead
// (sharper edges, but no black squares). With a compositor, or on another platform, this
// does nothing.
void cutRoundedCornersWithoutCompositor(QWidget& window, qreal radius);

} // namespace dunmarrow
