// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// What the command line asks for: `dunmarrow [--open FILE]... [FOLDER]`.
struct CommandLineRequest
{
    std::optional<QUrl> folder;
    // Scan files to open together as the first result, as absolute paths; a FOLDER given
    // with them is not scanned.
    QStringList scanFiles;
    // One line for standard error when the arguments could not all be used.
    QString problem;
};

// Reads `arguments` (program name first). --help and --version print their text and end
// the process, as does an unknown option; a FOLDER that is not an existing folder, or a
// second FOLDER, gives a request without a folder and names the problem.
// The application's name and version must be set first.
[[nodiscard]] CommandLineRequest parseCommandLine(const QStringList& arguments);

// True when the arguments ask only for text (--help, --version and their short forms), so
// the answer can be given without a display.
[[nodiscard]] bool asksOnlyForText(const QStringList& arguments);

// The file URL of `argument` when it names an existing folder (relative to the working
// folder, symbolic links kept as given), otherwise nullopt.
[[nodiscard]] std::optional<QUrl> existingFolderUrl(const QString& argument);
