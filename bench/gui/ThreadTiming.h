// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

// One measured run: CPU time of the calling thread, and the wall time it took.
struct Timing
{
    double cpuMs = 1e300;
    double wallMs = 0;
};

inline double nowMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times `action` on the calling thread.
template <typename Action> Timing timeThread(Action&& action)
{
    const double cpu = nowMs(CLOCK_THREAD_CPUTIME_ID);
    const double wall = nowMs(CLOCK_MONOTONIC);
    action();
    return {nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu, nowMs(CLOCK_MONOTONIC) - wall};
}
