// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtensionCatalog.h"
#include "HostInstance.h"
#include "HostOptions.h"
#include "HostTrayIcon.h"
#include "PrintLine.h"
#include "QuitOnSignals.h"
#include "ScreenGrabber.h"
#include "Translations.h"
#include "WidgetHost.h"

#include <QApplication>
#include <memory>

using namespace dunmarrow;

namespace {

int listWidgets(const HostOptions& options, const ExtensionCatalog& catalog)
{
    for (const QString& folder : options.pluginFolders)
        printLine({"Folder: ", LineSafe(folder.toStdString())});
    for (const InstalledWidget& widget : catalog.widgets())
        printLine({"Widget: ", widget.definition->kind().toStdString(), " (",
                   widget.extensionName.toStdString(), ")"});
    flushPrintedLines();
    return 0;
}

} // namespace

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
    installTranslations(app);
    // Widgets are tool windows and the gallery comes and goes; the host ends by "Quit" in the
    // tray, or, without a tray, when its gallery closes with no widget left.
    QApplication::setQuitOnLastWindowClosed(false);
    const HostOptions options = HostOptions::parse(app);
    const QuitOnSignals quitOnSignals; // so the lock file goes with the host
    HostInstance instance(options.configFile);
    if (!options.listWidgets && !instance.claim())
        return 0; // the running host shows its gallery
    ExtensionCatalog catalog;
    for (const QString& folder : options.pluginFolders)
        catalog.loadFolder(folder);
    if (options.listWidgets)
        return listWidgets(options, catalog);

    const PlacementStore store(options.configFile);
    BackgroundRunner pool;
    WidgetHost host({catalog, store, std::make_shared<SystemClock>(), pool});
    HostTrayIcon tray(host);
    host.setTrayPresent(tray.isShown());
    QObject::connect(&host, &WidgetHost::quitRequested, &app, &QCoreApplication::quit);
    QObject::connect(&instance, &HostInstance::galleryRequested, &host, &WidgetHost::showGallery);
    std::unique_ptr<ScreenGrabber> grabber;
    if (!options.screenshotFile.isEmpty())
        grabber = std::make_unique<ScreenGrabber>(host, options.screenshotFile);
    host.start();
    const int status = QApplication::exec();
    flushPrintedLines();
    return status;
}
