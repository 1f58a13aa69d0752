// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QShortcut>

// Gives button a further key beside its own shortcut. The key works only while the button
// is on screen and enabled, as a button's own shortcut does. The shortcut is the button's
// child.
inline void addExtraKey(QAbstractButton* button, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, button);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::animateClick);
}
