// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivationToken.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#if defined(DUNMARROW_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define DUNMARROW_READS_X11_TIME
#endif

namespace {

const QWindow* windowNear(const QObject* near)
{
    for (const QObject* at = near; at != nullptr; at = at->parent()) {
        if (const auto* window = qobject_cast<const QWindow*>(at))
            return window;
        if (const auto* widget = qobject_cast<const QWidget*>(at))
            return widget->window()->windowHandle();
    }
    return QGuiApplication::focusWindow();
}

#ifdef DUNMARROW_READS_X11_TIME
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// One 32-bit value of a window's property, if it has one of that type.
std::optional<std::uint32_t> property(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, name, type, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// Qt keeps the time of the last input on a small window of its own that the top-level
// names (so the window manager need not watch the top-level), or on the top-level itself.
std::optional<std::uint32_t> userTime(const QWindow* window)
{
    // The offscreen platform offers the interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    // handle(): winId() would create a native window that was never shown.
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return std::nullopt;
    const auto topLevel = xcb_window_t(window->winId());
    const xcb_window_t holder =
        property(connection, topLevel, atom(connection, "_NET_WM_USER_TIME_WINDOW"),
                 XCB_ATOM_WINDOW)
            .value_or(topLevel);
    return property(connection, holder, atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL);
}
#else
std::optional<std::uint32_t> userTime(const QWindow*)
{
    return std::nullopt;
}
#endif

} // namespace

QString activationToken(const QObject* near)
{
    const std::optional<std::uint32_t> time = userTime(windowNear(near));
    // Time 0 asks the window manager not to give the new window focus at all.
    if (!time || *time == 0)
        return {};
    return QStringLiteral("dunmarrow-%1-%2-_TIME%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName())
        .arg(*time);
}
