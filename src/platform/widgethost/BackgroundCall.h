// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundRunner.h"

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

class ThreadCourier;

// Where background results go: a receiver that may be destroyed while work is running.
// The receiver owns one, and calls close() in its destructor; after that nothing more is
// delivered. Posting is thread-safe.
//
// Results travel through a ThreadCourier, so they arrive in order and the hand-over is
// visible to ThreadSanitizer.
class ResultInbox
{
public:
    explicit ResultInbox(QObject* receiver);

    void close();
    // Runs call on the receiver's thread, unless the receiver is gone by then.
    void post(std::function<void()> call);

private:
    std::mutex m_mutex;
    ThreadCourier* m_courier; // child of the receiver: dies with it, dropping pending calls
};

// Runs work() on pool, then deliver(result) on the inbox's receiver thread.
template <class Work, class Deliver>
void runInBackground(BackgroundRunner& pool, std::shared_ptr<ResultInbox> inbox, Work work,
                     Deliver deliver)
{
    pool.start([inbox = std::move(inbox), work = std::move(work), deliver = std::move(deliver)] {
        auto result = work();
        inbox->post(
            [deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
    });
}
