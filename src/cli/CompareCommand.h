// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanCommandLine.h"

#include <memory>

// `dunmarrow-scan --compare OLD FOLDER`: reads the older scan file `command.compare` with
// the measures of `tree` and prints the change of `tree` (the new scan of
// `command.folder`) since then, largest first, to standard output. Returns 0, or 1 after
// printing to standard error why the older file could not be read, or lacks the figures
// the measures need.
[[nodiscard]] int printChanges(std::shared_ptr<const FolderTree> tree,
                               const ScanCommandLine& command);
