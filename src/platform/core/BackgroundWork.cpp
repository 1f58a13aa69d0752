// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"

#include <atomic>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Runs each callable on its own detached thread, with one process-wide count tracking the work not
// yet ended.
std::atomic<int> s_running{0};

} // namespace

bool BackgroundWork::run(std::function<void()> work, const char* threadName)
{
    // Counted before the thread exists, so running() cannot miss work that has started; a refused
    // start takes the count back in the catch.
    s_running.fetch_add(1);
    try {
        std::thread([work = std::move(work),
                     name = std::string(threadName ? threadName : "")]() mutable {
            if (!name.empty())
                ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
            work();
            work = nullptr; // what the work holds goes before it counts as ended
            s_running.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        s_running.fetch_sub(1);
        return false;
    }
    return true;
}

int BackgroundWork::running()
{
    return s_running.load();
}
