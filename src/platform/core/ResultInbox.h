// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

class ThreadCourier;

// Where background results go: a receiver that may be destroyed while work is running.
// Whoever asks for the work owns the inbox (by std::shared_ptr; running work holds a
// share too) and calls close() when it goes; nothing posted is run after that, whether it
// was still running or already waiting in the event queue. Results travel through a
// ThreadCourier, so they arrive in order and the hand-over is visible to ThreadSanitizer.
class ResultInbox : public std::enable_shared_from_this<ResultInbox>
{
public:
    // The courier becomes a child of `receiver`: pending calls also go with the receiver.
    explicit ResultInbox(QObject* receiver);

    // The receiver's thread.
    void close();
    // Any thread: runs call on the receiver's thread, unless the inbox is closed by then.
    void post(std::function<void()> call);

private:
    [[nodiscard]] bool isOpen() const;

    mutable std::mutex m_mutex;
    ThreadCourier* m_courier; // null once closed
};
