// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QMenu;

namespace dunmarrow {

class WidgetHost;

// The host's entry in the panel's tray, when the desktop has one: "Edit Widgets..." and
// "Quit". Without a tray the widgets' own menus remain.
class HostTrayIcon : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostTrayIcon)

public:
    explicit HostTrayIcon(WidgetHost& host, QObject* parent = nullptr);
    ~HostTrayIcon() override;

    // Whether the desktop had a tray to show the icon in.
    [[nodiscard]] bool isShown() const { return m_menu != nullptr; }

private:
    QMenu* m_menu = nullptr; // owned; a tray icon does not own its menu
};

} // namespace dunmarrow
