// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundCall.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type callEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent final : public QEvent
{
public:
    explicit CallEvent(std::function<void()> call) : QEvent(callEventType), m_call(std::move(call))
    {
    }
    void run() { m_call(); }

private:
    std::function<void()> m_call;
};

// Runs the calls posted to it, on its own thread.
class Courier final : public QObject
{
public:
    using QObject::QObject;

    bool event(QEvent* event) override
    {
        if (event->type() != callEventType)
            return QObject::event(event);
        static_cast<CallEvent*>(event)->run();
        return true;
    }
};

} // namespace

ResultInbox::ResultInbox(QObject* receiver) : m_courier(new Courier(receiver)) {}

void ResultInbox::close()
{
    std::lock_guard lock(m_mutex);
    m_courier = nullptr;
}

void ResultInbox::post(std::function<void()> call)
{
    std::lock_guard lock(m_mutex);
    if (m_courier)
        QCoreApplication::postEvent(m_courier, new CallEvent(std::move(call)));
}
