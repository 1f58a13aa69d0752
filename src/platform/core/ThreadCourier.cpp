// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadCourier.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {

void markReleased([[maybe_unused]] void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(address);
#endif
}

void markAcquired([[maybe_unused]] void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(address);
#endif
}

const QEvent::Type kWorkEvent = QEvent::Type(QEvent::registerEventType());

// The payload is written on the posting thread before the release and touched on the
// receiving thread only after the matching acquire (when run, or when dropped).
class WorkEvent final : public QEvent
{
public:
    explicit WorkEvent(std::function<void()> work) : QEvent(kWorkEvent), m_work(std::move(work))
    {
        markReleased(this);
    }
    ~WorkEvent() override
    {
        markAcquired(this);
        m_work = nullptr;
    }
    void run()
    {
        markAcquired(this);
        m_work();
    }

private:
    std::function<void()> m_work;
};

} // namespace

ThreadCourier::ThreadCourier(QObject* parent) : QObject(parent) {}

void ThreadCourier::post(std::function<void()> work)
{
    QCoreApplication::postEvent(this, new WorkEvent(std::move(work)));
}

bool ThreadCourier::event(QEvent* event)
{
    // Even the type is read only after the acquire (a no-op for events not posted here).
    markAcquired(event);
    if (event->type() != kWorkEvent)
        return QObject::event(event);
    static_cast<WorkEvent*>(event)->run();
    return true;
}
