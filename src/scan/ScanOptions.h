// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The measures a scan applies. The defaults are the application's documented rules: links
// to folders are followed, a file counts at every name, sizes are lengths, and a scan
// crosses into other file systems.
struct ScanOptions
{
    bool followLinks = true;    // a link to a folder is entered (mazes end, see FolderWalk)
    bool hardLinksOnce = false; // a file with several names counts at the first name met
    bool diskUsage = false;     // allocated blocks instead of lengths; folders count theirs
    bool oneFileSystem = false; // folders on another device than the root are left out
    std::vector<std::string> excludePatterns; // shell globs, see ExcludePatterns
    // Folders left out by their full path, as the walk builds it from the scanned folder's
    // path (exact text): how a scan leaves out the parts scanned apart.
    std::vector<std::string> excludePaths;
    unsigned threads = 0; // walk threads; 0 picks the default, 1 walks sequentially
    // A stopped walk returns what it found so far, marked as stopped (FolderTree::stopped),
    // instead of nothing.
    bool keepStopped = false;

    friend bool operator==(const ScanOptions&, const ScanOptions&) = default;
};
