// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

// Carries work from any thread to the thread this object lives on (its parent's, normally
// the GUI thread). Work runs there in the order posted, behind everything posted to that
// thread before it, as queued invocations do; work still pending when the courier is
// destroyed is dropped.
//
// Why not QMetaObject::invokeMethod: the hand-over is marked for ThreadSanitizer, which
// cannot see Qt's internal locking when Qt is not built with it and would otherwise report
// every payload carried this way as a data race. Outside such builds the marks are empty.
class ThreadCourier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreadCourier)

public:
    explicit ThreadCourier(QObject* parent);

    // Any thread.
    void post(std::function<void()> work);

protected:
    bool event(QEvent* event) override;
};
