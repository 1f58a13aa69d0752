// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostOptions.h"

#include "PlacementStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace dunmarrow {

namespace {

// Turns the command line and the DUNMARROW_WIDGET_PATH variable into one HostOptions value. parse
// needs an existing application object; it collects the folders in order of precedence, has each
// list checked before use, and falls back to the built-in folders here only when both lists are
// empty. asksOnlyForText works on the raw arguments instead, so it can be asked before an
// application object exists. The two share no state, so an option that only prints must be made
// known to both.
QStringList defaultPluginFolders(const QCoreApplication& app)
{
    QStringList folders;
    const QDir executableDir(app.applicationDirPath());
    // Only a host started from the build tree sees the widgets built there, and it sees them ahead
    // of installed ones.
    if (executableDir == QDir(QStringLiteral(DUNMARROW_BUILD_BIN_DIR)))
        folders.append(QStringLiteral(DUNMARROW_WIDGET_BUILD_DIR));
    // Beside the executable first, so an install under any prefix (or an unpacked
    // package) finds its own widgets.
    folders.append(
        QDir::cleanPath(executableDir.filePath(QStringLiteral(DUNMARROW_WIDGET_DIR_FROM_BIN))));
    folders.append(QStringLiteral(DUNMARROW_WIDGET_INSTALL_DIR));
    // Keeps the first of equal entries, so the search order stands. With the executable in the
    // configured prefix, the two folders above can be the same path; cleanPath has already
    // resolved the "..", so they compare equal as text.
    folders.removeDuplicates();
    return folders;
}

// An empty folder name means the working directory, whose every shared library would be
// loaded; a relative one depends on where the host happens to start.
void refuseUnsafeFolders(const QStringList& folders, const QString& origin)
{
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            continue;
        // The temporary stream is flushed when this statement ends, so the message is out before
        // the exit below.
        QTextStream(stderr) << origin << ": \"" << folder
                            << "\" is not an absolute folder path; widget extensions are loaded "
                               "only from absolute folders\n";
        std::exit(2);
    }
}

} // namespace

HostOptions HostOptions::parse(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows desktop widgets and keeps them up to date.\n\n"
        "Widget extensions are loaded from the folders of --plugin-dir, then from those in\n"
        "DUNMARROW_WIDGET_PATH (absolute folders separated by colons); when neither names\n"
        "one, from ../lib/dunmarrow/widgets beside the executable and the installed folder."));
    parser.addHelpOption();
    parser.addVersionOption();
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
    const QCommandLineOption list(QStringLiteral("list-widgets"),
                                  QStringLiteral("Print the folders searched for widget extensions "
                                                 "and the widgets found there, then quit."));
    parser.addOptions({pluginDir, config, list, screenshot});
    // Prints and ends the process for help, version and unknown options, so the code below sees
    // only a command line that parsed.
    parser.process(app);

    HostOptions options;
    // A folder named on the command line outranks one from the environment.
    options.pluginFolders = parser.values(pluginDir);
    refuseUnsafeFolders(options.pluginFolders, QStringLiteral("--plugin-dir"));
    // An unset variable gives an empty list, and "/a::/b" gives just "/a" and "/b". Only a
    // relative entry can therefore be refused here, while an empty --plugin-dir value is refused
    // above.
    const QStringList fromEnvironment =
        qEnvironmentVariable("DUNMARROW_WIDGET_PATH").split(u':', Qt::SkipEmptyParts);
    refuseUnsafeFolders(fromEnvironment, QStringLiteral("DUNMARROW_WIDGET_PATH"));
    options.pluginFolders += fromEnvironment;
    // The defaults stand in for missing folders and are not added to given ones: a single
    // --plugin-dir turns them all off.
    if (options.pluginFolders.isEmpty())
        options.pluginFolders = defaultPluginFolders(app);
    options.configFile = parser.value(config);
    options.screenshotFile = parser.value(screenshot);
    options.listWidgets = parser.isSet(list);
    return options;
}

bool HostOptions::asksOnlyForText(int argc, const char* const* argv)
{
    // Compared as whole arguments, so each spelling needs its own entry, and the array size must
    // grow with the list.
    static const std::array<std::string_view, 7> textOptions{
        "-h", "--help", "-?", "--help-all", "-v", "--version", "--list-widgets"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // Options end at "--": "-- --help" gives false, while "--help --" has already returned
        // true.
        if (argument == "--")
            return false;
        if (std::find(textOptions.begin(), textOptions.end(), argument) != textOptions.end())
            return true;
    }
    return false;
}

} // namespace dunmarrow
