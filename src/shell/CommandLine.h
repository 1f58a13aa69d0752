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
    // The same for the window, when FOLDER named no existing folder; empty otherwise.
    QString missingFolderMessage;
};

// Reads `arguments` (program name first). --help and --version print their text and end
// the process, as does an unknown option; a FOLDER that is not an existing folder, or a
// second FOLDER, gives a request without a folder and names the problem.
// The application's name and version must be set first.
// rawArguments, when given, are the same arguments as the bytes of argv: a FOLDER is then
// taken from them, so a path that is not valid UTF-8 keeps its bytes.
[[nodiscard]] CommandLineRequest parseCommandLine(const QStringList& arguments,
                                                  const QList<QByteArray>& rawArguments = {});

// True when the arguments ask only for text (--help, --version and their short forms), so
// the answer can be given without a display.
[[nodiscard]] bool asksOnlyForText(const QStringList& arguments);

// The file URL of `argument` when it names an existing folder (relative to the working
// folder, symbolic links kept as given), otherwise nullopt.
[[nodiscard]] std::optional<QUrl> existingFolderUrl(const QString& argument);
[[nodiscard]] std::optional<QUrl> existingFolderUrl(const QByteArray& argument);
