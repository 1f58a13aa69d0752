// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundCall.h"

#include "ThreadCourier.h"

// Passes calls to a courier that the receiver owns until close() clears the pointer.
ResultInbox::ResultInbox(QObject* receiver) : m_courier(new ThreadCourier(receiver)) {}

void ResultInbox::close()
{
    std::lock_guard lock(m_mutex);
    m_courier = nullptr;
}

void ResultInbox::post(std::function<void()> call)
{
    // Held through the forward, so close() cannot return while a call is being handed over.
    std::lock_guard lock(m_mutex);
    if (m_courier)
        m_courier->post(std::move(call));
}
