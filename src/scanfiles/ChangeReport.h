// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanTreeBuilder.h"
#include "TreeComparison.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How many changes a report lists.
inline constexpr std::size_t kListedChanges = 25;

// One changed entry, for lists of the largest changes.
struct ChangedEntry
{
    enum class Kind
    {
        grown,
        shrunk,
        added,
        removed
    };
    std::string path;   // the root's path, then "/" and the names below it
    std::int64_t delta; // negative for shrunk and removed
    Kind kind;
};

struct ChangeCounts
{
    std::size_t grown = 0;
    std::size_t shrunk = 0;
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t unknown = 0; // not in an older scan that was stopped
};

[[nodiscard]] ChangeCounts countChanges(const TreeComparison& comparison);

// The `count` entries below the root that changed most (by the amount, either way),
// largest first, equal amounts by path. `rootPath` names the current root.
[[nodiscard]] std::vector<ChangedEntry>
largestChanges(const TreeComparison& comparison, std::string_view rootPath, std::size_t count);

// Plain text for a terminal or a mail: a summary line, then one line per change:
//   "Change of /srv: +1.20 GB (was 3.00 GB, now 4.20 GB); 12 grown, 3 shrunk, 40 new,
//    5 removed"
//   "  +800.00 MB  new      /srv/log/big.log"
[[nodiscard]] std::string changeReport(const TreeComparison& comparison, std::string_view rootPath,
                                       std::size_t count);

[[nodiscard]] const char* changeKindName(ChangedEntry::Kind kind);

// Why an older scan file cannot be compared by the measure it was read with, as a
// sentence; empty when it can. Compared anyway, the missing figures would read as 0 and
// show changes that never happened.
[[nodiscard]] std::string missingFiguresProblem(const MissingFigures& missing);
