// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace dunmarrow {

// At most a few provider calls at a time, off the GUI thread: they may block (a volume
// query can stall on a dead network mount). Jobs start in submission order, on threads
// started through BackgroundWork that end when the queue is empty. As for all work that
// may block, nothing waits for a running job: the runner's destruction drops the jobs not
// yet started and returns at once, and a job still running finishes on its own (its
// result goes through a ResultInbox that is closed by then). Thread-safe.
class BackgroundRunner
{
public:
    explicit BackgroundRunner(int threads = 2);
    ~BackgroundRunner();
    BackgroundRunner(const BackgroundRunner&) = delete;
    BackgroundRunner& operator=(const BackgroundRunner&) = delete;

    void start(std::function<void()> job);
    // Returns once no job is queued or running; for tests.
    void waitForIdle();

private:
    struct Queue; // shared with the runner's threads, which may outlive it
    std::shared_ptr<Queue> m_queue;
};

} // namespace dunmarrow
