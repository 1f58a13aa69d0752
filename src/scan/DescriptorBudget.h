// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Open-file limits, for the programs that scan. A walk keeps folders open as it goes (see
// FolderWalk and FolderPrefetcher); it plans within the descriptors that are left when it
// starts, and waits or reports a folder it cannot open rather than lose it.

// Raises this process's soft limit on open files to its hard limit. For a program's main(),
// before anything opens files; a process whose hard limit is the soft one keeps it.
void raiseOpenFileLimit();

// How many descriptors are still free now: the soft limit less those open, less a reserve
// for what the rest of the process opens while a walk runs (an output file, another
// thread's work). Never below kMinimum, so a walk can always hold its root and one folder
// (and meets EMFILE, which it handles, if even those are missing).
[[nodiscard]] std::size_t freeDescriptors();

// What a walk may hold open, derived from freeDescriptors() at its start.
struct DescriptorBudget
{
    static constexpr std::size_t kMinimum = 4;
    static constexpr std::size_t kReserve = 16;

    std::size_t walkFolders;      // folders on the descent path kept open by the walk
    std::size_t readyDescriptors; // ready folders kept open, per kind of prefetch runner
    std::size_t openBases;        // folders the prefetcher's tasks open relative to
    std::size_t workers;          // at most this many prefetch workers (each holds one)

    // At most `walkFolders`, `readyDescriptors` and `openBases` as given (the bounds used
    // without a limit), shared out of `free` descriptors.
    [[nodiscard]] static DescriptorBudget within(std::size_t free, std::size_t walkFolders,
                                                 std::size_t readyDescriptors,
                                                 std::size_t openBases);
};
