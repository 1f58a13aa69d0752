// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dunmarrow {

// A few worker threads for provider calls, which may block (a volume query can stall on a
// dead network mount), so they never run on the GUI thread. Jobs start in submission
// order. Thread-safe.
class BackgroundRunner
{
public:
    explicit BackgroundRunner(int threads = 2);
    // Drops jobs not yet started and waits for the running ones.
    ~BackgroundRunner();
    BackgroundRunner(const BackgroundRunner&) = delete;
    BackgroundRunner& operator=(const BackgroundRunner&) = delete;

    void start(std::function<void()> job);
    // Returns once no job is queued or running.
    void waitForIdle();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    int m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace dunmarrow
