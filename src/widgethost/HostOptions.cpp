// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostOptions.h"

#include "PlacementStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace dunmarrow {

namespace {

QStringList defaultPluginFolders(const QCoreApplication& app)
{
    QStringList folders;
    if (QDir(app.applicationDirPath()) == QDir(QStringLiteral(DUNMARROW_BUILD_BIN_DIR)))
        folders.append(QStringLiteral(DUNMARROW_WIDGET_BUILD_DIR));
    folders.append(QStringLiteral(DUNMARROW_WIDGET_INSTALL_DIR));
    return folders;
}

} // namespace

HostOptions HostOptions::parse(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows desktop widgets and keeps them up to date."));
    parser.addHelpOption();
    const QCommandLineOption pluginDir(QStringLiteral("plugin-dir"),
                                       QStringLiteral("Load widget extensions from <folder>."),
                                       QStringLiteral("folder"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Keep the placed widgets in <file>."),
                                    QStringLiteral("file"), PlacementStore::defaultFilePath());
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the screen and quit."),
                                  QStringLiteral("file"));
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({pluginDir, config, screenshot});
    parser.process(app);

    HostOptions options;
    // A folder named on the command line outranks one from the environment.
    options.pluginFolders = parser.values(pluginDir);
    options.pluginFolders +=
        qEnvironmentVariable("DUNMARROW_WIDGET_PATH").split(u':', Qt::SkipEmptyParts);
    if (options.pluginFolders.isEmpty())
        options.pluginFolders = defaultPluginFolders(app);
    options.configFile = parser.value(config);
    options.screenshotFile = parser.value(screenshot);
    return options;
}

} // namespace dunmarrow
