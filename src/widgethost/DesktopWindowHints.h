// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QWidget;

namespace dunmarrow {

// Whether windows can be placed by the program and kept below others (X11, also XWayland).
// Under native Wayland the compositor alone places windows.
[[nodiscard]] bool desktopPlacementWorks();

// Asks an X11 window manager, before the window is first shown, to treat it as part of the
// desktop: shown on every virtual desktop, left out of the task bar and the pager. The
// window stays an ordinary top-level window: a transient or utility window (Qt::Tool) is
// tied to the application's other windows, and KWin hides or minimizes such windows while
// no window of the application is active. Does nothing on other platforms.
void markAsDesktopWidget(QWidget& window);

} // namespace dunmarrow
