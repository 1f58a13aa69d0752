// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the widget host's own windows, the gallery and the edit dialog, with the widgets
// built in this tree:
//   screenshot_widgethost OUTPUT_FOLDER
#include "IntentEditorDialog.h"
#include "Translations.h"
#include "WidgetGallery.h"
#include "WidgetHost.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dunmarrow;

namespace {

bool save(QWidget& widget, const QDir& folder, const QString& name)
{
    QTest::qWait(300); // previews and entries arrive from worker threads
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installTranslations(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Dunmarrow Widgets"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_widgethost OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    QTemporaryDir config;
    ExtensionCatalog catalog;
    catalog.loadFolder(QStringLiteral(WIDGET_PLUGIN_DIR));
    PlacementKeeper store{PlacementStore(config.filePath(QStringLiteral("WidgetHost.conf")))};
    BackgroundRunner pool;
    auto host = std::make_unique<WidgetHost>(
        HostServices{catalog, store, std::make_shared<SystemClock>(), pool});
    host->start(); // no widgets yet: the gallery opens, with the note on quitting
    if (!QTest::qWaitFor([&host] { return host->hasStarted(); }, 10000))
        return 1;
    bool ok = save(*host->gallery(), out, QStringLiteral("widgethost-gallery.png"));
    if (catalog.widgets().isEmpty())
        return 1;
    const QUuid id =
        host->addWidget(catalog.widgets().first().definition->kind(), WidgetFamily::systemMedium);
    host->editWidget(id);
    auto* dialog = qobject_cast<IntentEditorDialog*>(QApplication::activeModalWidget());
    ok = dialog && save(*dialog, out, QStringLiteral("widgethost-edit.png")) && ok;
    host.reset();
    (void)store.waitForWrites(std::chrono::seconds(10));
    pool.waitForIdle();
    return ok ? 0 : 1;
}
