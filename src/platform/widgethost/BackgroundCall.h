// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <memory>

// Where background results go: a receiver that may be destroyed while work is running.
// The receiver owns one, and calls close() in its destructor; after that nothing more is
// delivered. Posting is thread-safe.
class ResultInbox
{
public:
    explicit ResultInbox(QObject* receiver) : m_receiver(receiver) {}

    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_receiver = nullptr;
    }

    // Queues call on the receiver's thread; Qt drops it if the receiver dies first.
    template <class Call> void post(Call call)
    {
        QMutexLocker lock(&m_mutex);
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver, std::move(call), Qt::QueuedConnection);
    }

private:
    QMutex m_mutex;
    QObject* m_receiver;
};

// Runs work() on pool, then deliver(result) on the inbox's receiver thread.
template <class Work, class Deliver>
void runInBackground(QThreadPool& pool, std::shared_ptr<ResultInbox> inbox, Work work,
                     Deliver deliver)
{
    pool.start(
        [inbox = std::move(inbox), work = std::move(work), deliver = std::move(deliver)]() mutable {
            auto result = work();
            inbox->post([deliver = std::move(deliver), result = std::move(result)]() mutable {
                deliver(std::move(result));
            });
        });
}
