// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileKinds.h"
#include "FolderTree.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Questions the Map's panels ask about everything below one folder of a result. Each one
// walks the subtree once (an explicit stack, no recursion) and only reads the tree, so any
// thread may ask; sizes are by the tree's measure. "Files" are entries that are not
// folders. What lies below the `repeated` folders (sorted; LinkAliases::repeatedFolders) is
// shown elsewhere in the result too and left out, so a file met under several paths counts
// once.

// The `count` largest files below `top`, largest first (ties by index).
[[nodiscard]] std::vector<std::uint32_t> largestFiles(const FolderTree& tree, std::uint32_t top,
                                                      std::size_t count,
                                                      std::span<const std::uint32_t> repeated = {});

// Totals of one kind or one extension.
struct TypeTotal
{
    FileKind kind = FileKind::Other; // the kind, or the extension's kind
    QByteArray extension;            // fileExtensionOf; empty for a kind's row or for none
    std::uint64_t files = 0;
    std::int64_t bytes = 0;
};

struct TypeTotals
{
    std::vector<TypeTotal> kinds;      // one per kind that occurs, largest first
    std::vector<TypeTotal> extensions; // one per extension that occurs, largest first
    std::int64_t bytes = 0;            // of every file below the folder
};

// Totals by kind (KindClassifier) and by extension (fileExtensionOf). Not thread-safe
// through `kinds`.
[[nodiscard]] TypeTotals typeTotals(const FolderTree& tree, std::uint32_t top,
                                    KindClassifier& kinds,
                                    std::span<const std::uint32_t> repeated = {});

// The files below `top` of one type: of `kind` when `extension` is null, else of that
// extension (empty: names without one). At most `limit`, largest first.
[[nodiscard]] std::vector<std::uint32_t> filesOfType(const FolderTree& tree, std::uint32_t top,
                                                     KindClassifier& kinds, FileKind kind,
                                                     const QByteArray& extension, std::size_t limit,
                                                     std::span<const std::uint32_t> repeated = {});

// Bytes of files by age: one bar per month of the last twelve (this month first), then one
// per calendar year before them, back to the oldest file; and files of unknown age.
struct AgeBar
{
    QString label;             // "2024-05" for a month, "2019" for a year
    std::uint16_t fromDay = 0; // first day it holds (ModifiedDay)
    std::uint16_t toDay = 0;   // last day it holds
    std::uint64_t files = 0;
    std::int64_t bytes = 0;
};
struct AgeHistogram
{
    std::vector<AgeBar> bars; // newest first
    std::uint64_t unknownFiles = 0;
    std::int64_t unknownBytes = 0;
};
[[nodiscard]] AgeHistogram ageHistogram(const FolderTree& tree, std::uint32_t top, QDate today,
                                        std::span<const std::uint32_t> repeated = {});

// The files below `top` last modified before `day` (ModifiedDay), largest first, at most
// `limit`. Files of unknown age never match.
[[nodiscard]] std::vector<std::uint32_t>
filesOlderThan(const FolderTree& tree, std::uint32_t top, std::uint16_t day, std::size_t limit,
               std::span<const std::uint32_t> repeated = {});

// Entries below `top` (files and folders) whose name holds `pattern`: with `*` or `?` in it
// a pattern over the whole name (`*` any run of bytes, `?` one byte; no brackets), else a
// substring; both ignore ASCII case. Largest first, at most `limit`.
[[nodiscard]] std::vector<std::uint32_t> searchNames(const FolderTree& tree, std::uint32_t top,
                                                     const QString& pattern, std::size_t limit,
                                                     std::span<const std::uint32_t> repeated = {});

// The modification day (ModifiedDay) of a calendar day.
[[nodiscard]] std::uint16_t dayOf(QDate date);
