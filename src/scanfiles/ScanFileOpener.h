// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanFileEntry.h"
#include "ScanFileError.h"
#include "ScanFileInput.h"
#include "ScanFileMeasure.h"
#include "ScanTreeBuilder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One or more opened scan files as one tree.
struct OpenedScan
{
    std::shared_ptr<const FolderTree> tree;
    std::vector<std::string> files;       // as given
    std::vector<std::string> rootPaths;   // each file's scanned folder
    std::vector<std::int64_t> timestamps; // each file's scan time; 0 when not written
    std::vector<bool> stopped;            // each file's scan was stopped before its end
    MissingFigures missing;               // what the files lack for the measure
    // The scanned folder of a single file; for several, the name of their common root.
    [[nodiscard]] std::string rootPath() const;
};

struct ScanFileResult
{
    OpenedScan scan;                    // empty when `error` is set
    std::optional<ScanFileError> error; // the first file that could not be read
};

// Reads one scan file (any format this program reads, told apart by its first bytes) into
// `events`; `progress`, when
// given, counts the bytes read and cancels.
[[nodiscard]] std::optional<ScanFileError>
readScanFile(const std::string& file, ScanFileEvents& events, ScanFileProgress* progress = nullptr);

// "N scans": the root that holds several files' roots.
[[nodiscard]] std::string severalScansName(std::size_t count);

// Reads ncdu JSON exports (plain or gzip) and binary scan files into one tree. A single
// binary file whose tree was counted with `measure` opens as its mapping, in the time its
// structure takes to check (BinaryScanReader); otherwise its entries are added up anew. One file:
// its root folder is the tree's root, named like a scanned root. Several: a root named "N scans"
// holds each file's root, named "<file name>: <scanned path>" so machines that scanned the same
// path stay apart. All or nothing: the first unreadable file gives its error and no tree.
// The tree's paths() say whether its paths may be this machine's: only a single file
// whose root is an absolute path may be; several files, or a relative root, are not.
// `progress`, when given, counts the bytes read and cancels. Synchronous and may block on
// the file system (BackgroundWork in the window); any thread; never throws: a scan too big
// for the memory there is is an error that says so.
[[nodiscard]] ScanFileResult openScanFiles(std::span<const std::string> files,
                                           const ScanFileMeasure& measure,
                                           ScanFileProgress* progress = nullptr);
