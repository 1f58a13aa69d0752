// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundRunner.h"

#include "BackgroundWork.h"
#include "PrintLine.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace dunmarrow {

struct BackgroundRunner::Queue
{
    std::mutex mutex; // guards every field below
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    int threads = 0; // started and not yet ended
    int limit = 1;
    bool closed = false;

    [[nodiscard]] bool isIdle() const { return jobs.empty() && threads == 0; }

    // A thread's life: runs queued jobs until none is left or the runner has gone.
    void drain()
    {
        std::unique_lock lock(mutex);
        while (!closed && !jobs.empty()) {
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr; // release captures before others see the runner idle
            lock.lock();
        }
        --threads;
        if (isIdle())
            idle.notify_all();
    }
};

BackgroundRunner::BackgroundRunner(int threads) : m_queue(std::make_shared<Queue>())
{
    m_queue->limit = std::max(threads, 1);
}

BackgroundRunner::~BackgroundRunner()
{
    std::lock_guard lock(m_queue->mutex);
    m_queue->closed = true;
    m_queue->jobs.clear();
    m_queue->idle.notify_all();
}

void BackgroundRunner::start(std::function<void()> job)
{
    Queue& queue = *m_queue;
    {
        std::lock_guard lock(queue.mutex);
        queue.jobs.push_back(std::move(job));
        if (queue.threads >= queue.limit)
            return; // a running thread takes it next
        ++queue.threads;
    }
    if (BackgroundWork::run([queue = m_queue] { queue->drain(); }, "dunmarrow-work"))
        return;
    printLine("Failed to start a background thread");
    std::lock_guard lock(queue.mutex);
    if (--queue.threads == 0)
        queue.jobs.clear(); // no thread is left to run them
    if (queue.isIdle())
        queue.idle.notify_all();
}

void BackgroundRunner::waitForIdle()
{
    std::unique_lock lock(m_queue->mutex);
    m_queue->idle.wait(lock, [this] { return m_queue->isIdle(); });
}

} // namespace dunmarrow
