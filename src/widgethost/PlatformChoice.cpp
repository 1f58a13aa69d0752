// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTextStream>

namespace dunmarrow {

namespace {

// Qt looks in its own plugin folder and in those of QT_PLUGIN_PATH.
bool waylandPluginInstalled()
{
    // Empty parts are dropped because each folder gets "/platforms" appended: "/a::/b" gives two
    // folders, while a kept empty part would search "/platforms" at the root.
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString& folder : std::as_const(folders)) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        // A folder that does not exist yields an empty list, so the search just goes on to the
        // next one.
        if (!platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Ties the check to its message, so the user's own choice of Wayland and the fallback to it fail
// in the same way.
bool ensureWaylandPlugin()
{
    if (waylandPluginInstalled())
        return true;
    QTextStream(stderr) << "dunmarrow-widget-host: Qt's Wayland platform plugin is not installed "
                           "(Debian package qt6-wayland); install it, or run the host where "
                           "XWayland runs\n";
    return false;
}

} // namespace

bool choosePlatform()
{
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Only the exact value "wayland" leads to the plugin check; "xcb" or "offscreen" returns true
    // at once.
    if (!chosen.isEmpty())
        return chosen != u"wayland" || ensureWaylandPlugin();
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true; // X11, or nothing: Qt says what is missing
    // With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 both set, X11 wins.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    QTextStream(stderr) << "dunmarrow-widget-host: desktop placement needs XWayland, which this "
                           "session does not run; widgets are shown as ordinary windows\n";
    qputenv("QT_QPA_PLATFORM", "wayland");
    return ensureWaylandPlugin();
}

} // namespace dunmarrow
