// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the sizes of an opened scan file add up. Kept apart from the scanner's own options
// on purpose: the adapter that maps one onto the other is the only place that knows both.
// The defaults measure as a scan does (apparent sizes, every name, folders adding only
// their contents), so a file compares equal with a scan of the same unchanged folder.
// ncdu and gdu report disk usage with links once and folders' own blocks counted.
struct ScanFileMeasure
{
    enum class Size
    {
        apparent, // "asize": the files' lengths
        disk      // "dsize": the blocks allocated to them
    };
    Size size = Size::apparent;
    // A file with several names counts once, for its first name in the file.
    bool hardLinksOnce = false;
    // A folder's own figure adds to its total, as ncdu and gdu count it. Files this
    // application writes carry no folder figures, so their totals are the same either way.
    bool countFolderEntries = false;
};
