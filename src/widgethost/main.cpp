// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtensionCatalog.h"
#include "HostOptions.h"
#include "HostTrayIcon.h"
#include "ScreenGrabber.h"
#include "WidgetHost.h"

#include <QApplication>
#include <memory>

using namespace dunmarrow;

int main(int argc, char** argv)
{
    // Wayland lets no client place its windows or keep them below others, which desktop
    // widgets need; prefer the X11 compatibility layer where there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dunmarrow"));
    QApplication::setApplicationName(QStringLiteral("dunmarrow-widget-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dunmarrow Widgets"));
    // Widgets are tool windows and the gallery comes and goes; only "Quit" ends the host.
    QApplication::setQuitOnLastWindowClosed(false);
    const HostOptions options = HostOptions::parse(app);

    ExtensionCatalog catalog;
    for (const QString& folder : options.pluginFolders)
        catalog.loadFolder(folder);
    const PlacementStore store(options.configFile);
    BackgroundRunner pool;
    WidgetHost host({catalog, store, std::make_shared<SystemClock>(), pool});
    HostTrayIcon tray(host);
    std::unique_ptr<ScreenGrabber> grabber;
    if (!options.screenshotFile.isEmpty())
        grabber = std::make_unique<ScreenGrabber>(host, options.screenshotFile);
    host.start();
    return QApplication::exec();
}
