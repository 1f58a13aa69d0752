// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanCommandLine.h"
#include "ScanObserver.h"
#include "StreamingExport.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// Writes the output `output` names ("-": standard output) through `write`, a file
// atomically (see writeFileAtomically()), gzip-compressed when `gzip`. An empty text on
// success, otherwise why not.
[[nodiscard]] std::string writeOutput(const std::string& output, bool gzip,
                                      const std::function<bool(std::FILE*)>& write);

// Prints "dunmarrow-scan: TEXT" to standard error.
void printError(const std::string& text);

// Opens the sink's spool for `output`: beside it, or where that fails, in the folder for
// temporary files. An empty text on success, otherwise why not.
[[nodiscard]] std::string openSpool(StreamingExport& sink, const std::string& output);

// `dunmarrow-scan [-o FILE] FOLDER` without --compare: scans and writes the export as the
// walk goes (StreamingExport), so memory stays flat whatever the size of the tree. Failure
// lines and progress go to `reporter`; `walkEnded` is called once the walk is over, before
// anything is written or printed, with the export (which counts its read errors). The exit status,
// or nothing when the folder was not scanned (excluded, virtual, unlistable or failed as a whole).
// Prints its own write errors.
[[nodiscard]] std::optional<int>
exportWhileScanning(const ScanCommandLine& command, ScanObserver& reporter,
                    const std::function<void(const StreamingExport&)>& walkEnded);

// Writes the export of a walk that ended with its root kept to the command's output, only
// now and atomically, so a failed scan or write never truncates an existing file. Prints its
// own errors; the exit status.
[[nodiscard]] int writeExport(StreamingExport& sink, const ScanCommandLine& command);
