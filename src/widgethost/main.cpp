// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "ExtensionCatalog.h"
#include "HostInstance.h"
#include "HostOptions.h"
#include "HostTrayIcon.h"
#include "PlatformChoice.h"
#include "PrintLine.h"
#include "QuitOnSignals.h"
#include "ScreenGrabber.h"
#include "Translations.h"
#include "WidgetHost.h"

#include <QApplication>
#include <QTextStream>
#include <chrono>
#include <future>
#include <memory>

using namespace dunmarrow;

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Dunmarrow"));
    QCoreApplication::setApplicationName(QStringLiteral("dunmarrow-widget-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DUNMARROW_VERSION));
}

int listWidgets(const HostOptions& options)
{
    ExtensionCatalog catalog;
    for (const QString& folder : options.pluginFolders)
        catalog.loadFolder(folder);
    for (const QString& folder : options.pluginFolders)
        printLine({"Folder: ", LineSafe(folder.toStdString())});
    for (const InstalledWidget& widget : catalog.widgets())
        printLine({"Widget: ", widget.definition->kind().toStdString(), " (",
                   widget.extensionName.toStdString(), ")"});
    flushPrintedLines();
    return 0;
}

// --help, --version and --list-widgets answer in a terminal without a display, where a
// window application could not even start.
int answerWithText(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    return listWidgets(HostOptions::parse(app)); // help and version print and exit
}

// How long the end waits for the last change to reach the disk: well within the second a
// signal gives (QuitOnSignals), so a write that hangs does not hold the end.
constexpr std::chrono::milliseconds kLastWriteWait{500};
// How long the start waits for the settings folder to be made before leaving that to the
// first save.
constexpr std::chrono::seconds kFolderWait{2};

// The folder first: a new account has none, and the list is stored there. Made off the GUI
// thread, since the folder may lie on a mount that never answers; waiting here still lets a
// signal end the process (QuitOnSignals' deadline). Empty when it exists or did not answer
// in time; else why it cannot be made.
std::string folderProblem(const PlacementStore& store)
{
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> problem = answer->get_future();
    if (!BackgroundWork::run([store, answer] { answer->set_value(store.createFolder()); },
                             "dunmarrow-folder"))
        return {}; // the first save tries again
    if (problem.wait_for(kFolderWait) != std::future_status::ready)
        return {};
    return problem.get();
}

int runHost(QApplication& app, const HostOptions& options, HostInstance& instance)
{
    ExtensionCatalog catalog;
    for (const QString& folder : options.pluginFolders)
        catalog.loadFolder(folder);
    PlacementKeeper store{PlacementStore(options.configFile)};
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
    (void)store.waitForWrites(kLastWriteWait);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (HostOptions::asksOnlyForText(argc, argv))
        return answerWithText(argc, argv);
    if (!choosePlatform())
        return 1;
    QApplication app(argc, argv);
    const QuitOnSignals quitOnSignals; // also ends a host stuck in a provider or a save
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Dunmarrow Widgets"));
    installTranslations(app);
    // Widgets are frameless windows and the gallery comes and goes; the host ends by "Quit" in the
    // tray, or, without a tray, when its gallery closes with no widget left.
    QApplication::setQuitOnLastWindowClosed(false);
    const HostOptions options = HostOptions::parse(app);
    if (const std::string error = folderProblem(PlacementStore(options.configFile));
        !error.empty()) {
        QTextStream(stderr) << "Cannot create the folder for the widget list: "
                            << QString::fromStdString(error) << '\n';
        return 1;
    }
    HostInstance instance(options.configFile);
    switch (instance.claim()) {
    case HostInstance::Claim::handedOver:
        return 0; // the running host shows its gallery
    case HostInstance::Claim::failed:
        return 1;
    case HostInstance::Claim::host:
        break;
    }
    const int status = runHost(app, options, instance);
    flushPrintedLines();
    return status;
}
