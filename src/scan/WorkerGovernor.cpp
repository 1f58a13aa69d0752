// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerGovernor.h"

#include <algorithm>
#include <malloc.h>
#include <sched.h>
#include <thread>

namespace {

constexpr std::size_t kMallocMapThreshold = 128 * 1024;

} // namespace

unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void limitMallocArenas()
{
    (void)::mallopt(M_ARENA_MAX, int(usableCores()));
    // A fixed threshold keeps big blocks (a large folder's listing and examined entries,
    // the tree's chunks) mapped on their own and given back when freed. Left to itself,
    // malloc raises the threshold after the first such block is freed and then keeps the
    // later ones in an arena, where a worker's arena holds them after the walk moved on.
    (void)::mallopt(M_MMAP_THRESHOLD, int(kMallocMapThreshold));
}

WorkerGovernor::WorkerGovernor(unsigned workers, unsigned steady, unsigned cores)
    : m_workers(workers), m_steady(std::min(steady, workers)), m_cores(cores), m_allowed(m_steady)
{
}

bool WorkerGovernor::sample(std::int64_t wallNs, std::int64_t cpuNs)
{
    if (fixed() || (m_cpuNs >= 0 && !due(wallNs)))
        return false;
    const bool first = m_cpuNs < 0;
    const std::int64_t wall = wallNs - m_wallNs;
    const std::int64_t cpu = cpuNs - m_cpuNs;
    m_wallNs = wallNs;
    m_cpuNs = cpuNs;
    if (first || wall <= 0)
        return false;
    const double busyCores = double(cpu) / double(wall);
    if (busyCores < m_cores - 0.5 && m_allowed < m_workers) {
        ++m_allowed;
        return true;
    }
    if (busyCores > m_cores - 0.2 && m_allowed > m_steady)
        --m_allowed;
    return false;
}
