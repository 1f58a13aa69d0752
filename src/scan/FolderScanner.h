// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanObserver.h"
#include "ScanOptions.h"

#include <array>
#include <atomic>
#include <memory>
#include <string_view>

// Folders never entered, compared with a folder's path as exact text.
inline constexpr std::array<std::string_view, 4> excludedScanPaths{
    "/System", "/System/Volumes/Data", "/private/var", "/Volumes"};

// Walks the tree below `folder` (raw path bytes) depth-first in listing order and returns
// it, or nullptr when the folder is excluded, lies on a virtual file system (proc, sysfs,
// ...), cannot be listed, or holds an entry that cannot be examined. Each failure is
// reported once through observer.failed(); nothing is printed. Synchronous; runs entirely
// on the calling thread; never throws. See FolderWalk.h for how the walk works.
[[nodiscard]] std::shared_ptr<const FolderTree> scanFolder(std::string_view folder,
                                                           ScanObserver& observer);
// The same with chosen measures; `stop`, when given, ends the walk early with what it found
// once another thread raises it.
[[nodiscard]] std::shared_ptr<const FolderTree> scanFolder(std::string_view folder,
                                                           ScanObserver& observer,
                                                           const ScanOptions& options,
                                                           const std::atomic<bool>* stop = nullptr);
// The same walk without a tree: the result reaches `observer` entry by entry (see
// ScanObserver::folderOpened()), so memory holds only the open folders. True when the
// folder was walked to its end; false where scanFolder() gives nullptr.
[[nodiscard]] bool streamFolder(std::string_view folder, ScanObserver& observer,
                                const ScanOptions& options,
                                const std::atomic<bool>* stop = nullptr);
