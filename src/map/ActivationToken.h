// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

// What lets a program asked to show something for the user (the file manager) come to the
// front: the startup id the desktop's startup notification hands on.
//
// Under X11 it is "dunmarrow-<pid>-<host>-_TIME<t>", t being the X server time of the user's
// last input in the window of `near` (a widget or a window, or an object whose parents hold
// one; else the window with focus), as Qt records it on that window. The window manager
// lets the new window take focus only if no input came after t.
// Empty where no such time is known, and under Wayland: Qt 6.4 neither speaks the
// xdg-activation protocol nor hands out the Wayland connection, so no token can be had.
// GUI thread only.
[[nodiscard]] QString activationToken(const QObject* near);
