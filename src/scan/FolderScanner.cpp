// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderScanner.h"

#include "FolderWalk.h"

#include <vector>

namespace {

// The folders never entered and those the options leave out by path.
std::vector<std::string_view> excludedFor(const ScanOptions& options)
{
    // The list holds views, not copies, so the path texts that options.excludePaths refers to must
    // stay alive until the walk is over.
    std::vector<std::string_view> excluded(excludedScanPaths.begin(), excludedScanPaths.end());
    excluded.insert(excluded.end(), options.excludePaths.begin(), options.excludePaths.end());
    return excluded;
}

} // namespace

std::shared_ptr<const FolderTree> scanFolder(std::string_view folder, ScanObserver& observer)
{
    FolderWalk walk(observer, excludedScanPaths);
    return walk.run(folder);
}

std::shared_ptr<const FolderTree> scanFolder(std::string_view folder, ScanObserver& observer,
                                             const ScanOptions& options,
                                             const std::atomic<bool>* stop)
{
    // Declared before the walk and so destroyed after it, which lets the walk refer to the list
    // for as long as it runs.
    const std::vector<std::string_view> excluded = excludedFor(options);
    FolderWalk walk(observer, excluded, options);
    // A null `stop`, the default argument, is passed on as it is; the flag has to be set before
    // run(), which returns only when the walk has ended.
    walk.setStopFlag(stop);
    return walk.run(folder);
}

bool streamFolder(std::string_view folder, ScanObserver& observer, const ScanOptions& options,
                  const std::atomic<bool>* stop)
{
    const std::vector<std::string_view> excluded = excludedFor(options);
    FolderWalk walk(observer, excluded, options);
    walk.setStopFlag(stop);
    return walk.stream(folder);
}
