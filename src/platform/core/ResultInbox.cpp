// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultInbox.h"

#include "ThreadCourier.h"

ResultInbox::ResultInbox(QObject* receiver) : m_courier(new ThreadCourier(receiver)) {}

void ResultInbox::close()
{
    std::lock_guard lock(m_mutex);
    m_courier = nullptr;
}

bool ResultInbox::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_courier != nullptr;
}

void ResultInbox::post(std::function<void()> call)
{
    std::lock_guard lock(m_mutex);
    if (!m_courier)
        return;
    // The courier cannot go while the lock is held. Once posted, the call is dropped with
    // the receiver, and skipped if only the owner went (it closed the inbox on its way).
    m_courier->post([self = shared_from_this(), call = std::move(call)] {
        if (self->isOpen())
            call();
    });
}
