// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Threads this process may run on at once (its affinity mask, which a container or
// `taskset` may narrow), at least one.
[[nodiscard]] unsigned usableCores();

// Caps malloc's arenas at usableCores(): no more threads than that run at once, and each
// further arena keeps freed memory of its own (about 2 MB more at the peak of a walk of a
// million entries, with no gain in speed), and fixes the size from which malloc maps a
// block on its own (128 KiB), so that big blocks freed go back at once. For a program's
// main(), before any thread starts; it applies to the whole process.
void limitMallocArenas();

// Decides how many of a parallel walk's workers may run at once, from how busy the cores
// were since the last sample. While threads wait on the disk the cores idle, and more
// workers keep more reads in flight; while the cores are busy, threads beyond them only
// add switches and folders listed far ahead that have to be opened again.
//
// Starts at the steady count and moves one step per sample period: up while fewer than
// `cores - 0.5` cores were busy, down (never below the steady count) while more than
// `cores - 0.2` were. With as many steady workers as workers it never moves.
//
// Threading: none of its own; its owner calls it under its lock.
class WorkerGovernor
{
public:
    static constexpr std::int64_t kPeriodNs = 4'000'000;

    WorkerGovernor(unsigned workers, unsigned steady, unsigned cores);

    [[nodiscard]] unsigned allowed() const { return m_allowed; }
    [[nodiscard]] bool fixed() const { return m_steady >= m_workers; }
    // Whether a sample taken at `wallNs` (a monotonic clock) would be used.
    [[nodiscard]] bool due(std::int64_t wallNs) const { return wallNs - m_wallNs >= kPeriodNs; }
    // `cpuNs`: the CPU time of the whole process at `wallNs`. Returns whether allowed() rose.
    bool sample(std::int64_t wallNs, std::int64_t cpuNs);

private:
    unsigned m_workers;
    unsigned m_steady;
    double m_cores;
    unsigned m_allowed;
    std::int64_t m_wallNs = 0;
    std::int64_t m_cpuNs = -1; // no sample yet
};
