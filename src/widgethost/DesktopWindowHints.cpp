// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopWindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef DUNMARROW_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace dunmarrow {

namespace {

#ifdef DUNMARROW_HAVE_XCB
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}
#endif

} // namespace

bool desktopPlacementWorks()
{
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

void markAsDesktopWidget(QWidget& window)
{
#ifdef DUNMARROW_HAVE_XCB
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Qt merges its own states (below others) into these when it maps the window (EWMH
    // lets a client set _NET_WM_STATE itself before the first map).
    QList<xcb_atom_t> states;
    for (const char* name :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}) {
        if (const xcb_atom_t atom = internAtom(connection, name); atom != XCB_ATOM_NONE)
            states.append(atom);
    }
    const xcb_atom_t property = internAtom(connection, "_NET_WM_STATE");
    if (property == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property,
                        XCB_ATOM_ATOM, 32, quint32(states.size()), states.constData());
    // Sticky in the older way too, which some window managers read instead.
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    const quint32 everyDesktop = 0xFFFFFFFF;
    if (desktop != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                            desktop, XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    xcb_flush(connection);
#else
    Q_UNUSED(window)
#endif
}

} // namespace dunmarrow
