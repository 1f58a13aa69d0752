// SPDX-License-Identifier: GPL-3.0-or-later
#include "DescriptorBudget.h"

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <sys/resource.h>

namespace {

// Descriptors open now, the one used to count them left out; a generous guess without
// /proc.
std::size_t openDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 64;
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(folder);
    return count > 0 ? count - 1 : 0;
}

} // namespace

void raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t freeDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX / 2;
    const std::size_t used = openDescriptors() + DescriptorBudget::kReserve;
    const auto soft = std::size_t(limit.rlim_cur);
    return soft > used + DescriptorBudget::kMinimum ? soft - used : DescriptorBudget::kMinimum;
}

// A third goes to the walk's own descent path, which every folder passes through; the rest
// to the prefetcher: a quarter to each kind of runner's ready folders, an eighth to bases,
// and a quarter to running workers. Without a tight limit every share reaches its bound.
DescriptorBudget DescriptorBudget::within(std::size_t free, std::size_t walkFolders,
                                          std::size_t readyDescriptors, std::size_t openBases)
{
    DescriptorBudget budget{};
    budget.walkFolders = std::clamp<std::size_t>((free - 1) / 3, 2, walkFolders);
    const std::size_t rest = free > budget.walkFolders + 1 ? free - budget.walkFolders - 1 : 0;
    const std::size_t prefetch = rest > 2 ? rest - 2 : 0; // its root and the walk's own task
    budget.readyDescriptors = std::min(prefetch / 4, readyDescriptors);
    budget.openBases = std::min(prefetch / 8, openBases);
    budget.workers = prefetch / 4;
    return budget;
}
