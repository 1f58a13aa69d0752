// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace dunmarrow {

// The host's command line and environment.
struct HostOptions
{
    QStringList pluginFolders; // searched in order; the first of a kind wins
    QString configFile;
    QString screenshotFile;   // test aid: grab the screen once the widgets have data, then quit
    bool listWidgets = false; // print the plugin folders and the widgets found, then quit

    // Plugin folders: those of --plugin-dir and DUNMARROW_WIDGET_PATH (colon-separated)
    // when given; otherwise the build tree's folder (only for a host run from that tree),
    // ../lib/dunmarrow/widgets beside the executable, and the configured installed folder.
    // An empty or relative folder ends the process with a message on stderr (exit code 2).
    // --help and --version print and end the process.
    [[nodiscard]] static HostOptions parse(const QCoreApplication& app);
    // Whether the command line asks only for printed text (help, version, the widget
    // list), which needs no display.
    [[nodiscard]] static bool asksOnlyForText(int argc, const char* const* argv);
};

} // namespace dunmarrow
