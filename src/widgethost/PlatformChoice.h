// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace dunmarrow {

// Picks the window system before the application object exists. Desktop widgets need a
// client to place its windows and keep them below others, which X11 allows and Wayland
// does not; so under Wayland the X11 compatibility layer (XWayland) is used when it runs.
// Without it, one line on stderr says that placement needs XWayland and the widgets are
// ordinary Wayland windows. A choice in QT_QPA_PLATFORM is kept. Returns false, after one
// line saying what to install, when the chosen Wayland needs Qt's Wayland plugin and it is
// missing (Qt would abort).
[[nodiscard]] bool choosePlatform();

} // namespace dunmarrow
