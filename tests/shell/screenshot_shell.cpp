// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the settings window (both tabs), the help window and the application icon into
// the folder given as the only argument, as PNG files.
#include "AppData.h"
#include "AppIcon.h"
#include "HelpListView.h"
#include "HelpView.h"
#include "MemorySettingsStore.h"
#include "SettingsView.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTextStream>

namespace {

// Saves the widget as a PNG under `name` in `folder` and returns false when the image can't be
// written, which includes a missing folder because nothing here creates it. A written path goes to
// standard output and a failed one to standard error.
bool save(QWidget& widget, const QDir& folder, const QString& name)
{
    // Showing the widget and running the pending events lets its layout settle before `grab` draws
    // it.
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        QTextStream(stderr) << "Cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

bool saveSettings(const QDir& folder)
{
    AppData appData;
    MemorySettingsStore store;
    store.setFlag(QStringLiteral("showPercentFull"), false);
    SettingsView view(appData, store);
    bool ok = save(view, folder, QStringLiteral("shell-settings-app.png"));
    view.setCurrentIndex(1);
    // `save` stands left of `&&` so that the second tab is still rendered when the first could not
    // be written.
    return save(view, folder, QStringLiteral("shell-settings-info-panel.png")) && ok;
}

bool saveHelp(const QDir& folder)
{
    HelpView view;
    view.resize(760, 560);
    bool ok = save(view, folder, QStringLiteral("shell-help-overview.png"));
    // Section headers take up rows too: 0 is "App Help", 1 to 3 are its articles, 4 is "Widget
    // Help" and 5 is "Adding Widget".
    view.listView()->sidebar()->setCurrentRow(5);
    ok = save(view, folder, QStringLiteral("shell-help-adding-widget.png")) && ok;
    view.listView()->sidebar()->setCurrentRow(3);
    ok = save(view, folder, QStringLiteral("shell-help-faq.png")) && ok;
    HelpView empty({}, defaultWidgetArticles());
    empty.resize(760, 400);
    return save(empty, folder, QStringLiteral("shell-help-empty.png")) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installTranslations(app);
    if (argc != 2) {
        QTextStream(stderr) << "usage: screenshot_shell OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = saveSettings(folder);
    ok = saveHelp(folder) && ok;
    ok = appIconImage(256).save(folder.filePath(QStringLiteral("shell-app-icon.png"))) && ok;
    // Exit code 1 means at least one image failed, while 2 above is kept for wrong usage.
    return ok ? 0 : 1;
}
