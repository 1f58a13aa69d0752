// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The icon for a symbol name used by the settings tabs and the help articles ("gear",
// "info.circle", "questionmark", "widget.small.badge.plus"): the icon theme's fitting
// freedesktop icon when the theme has one, otherwise a drawn icon that needs no theme, so
// it also shows on the offscreen platform. An unknown name gives a null icon.
// GUI thread only.
[[nodiscard]] QIcon symbolIcon(const QString& symbol);

// The drawn icon alone, whatever the theme holds (null for an unknown name).
[[nodiscard]] QIcon drawnSymbolIcon(const QString& symbol);
