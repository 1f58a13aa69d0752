// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderScanner.h"

#include "FolderWalk.h"

std::shared_ptr<const FolderTree> scanFolder(std::string_view folder, ScanObserver& observer)
{
    FolderWalk walk(observer, excludedScanPaths);
    return walk.run(folder);
}

std::shared_ptr<const FolderTree> scanFolder(std::string_view folder, ScanObserver& observer,
                                             const ScanOptions& options,
                                             const std::atomic<bool>* stop)
{
    FolderWalk walk(observer, excludedScanPaths, options);
    walk.setStopFlag(stop);
    return walk.run(folder);
}
