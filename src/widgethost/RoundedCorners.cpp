// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoundedCorners.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#ifdef DUNMARROW_HAVE_XCB
#include <xcb/xcb.h>

namespace dunmarrow {

#endif

namespace {

// A compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH).
bool x11CompositorRuns()
{
#ifdef DUNMARROW_HAVE_XCB
    // The interface is null when the running platform plugin is not an X11 one, hence the test
    // before connection() is called.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true; // unknown: leave the window as it is
    // The X protocol takes a length and no terminating zero, so the size is passed less one.
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return true;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    // Read before the replies are freed below. libxcb hands both replies to the caller, and free
    // accepts a null owner.
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return owned;
#else
    return true;
#endif
}

} // namespace

void cutRoundedCornersWithoutCompositor(QWidget& window, qreal radius)
{
    // The platform name is tested first, so no X11 request is made elsewhere.
    if (QGuiApplication::platformName() != u"xcb" || x11CompositorRuns())
        return;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), window.size()), radius, radius);
    // The mask is built from the window's size at this moment; it does not follow a later resize.
    window.setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace dunmarrow
