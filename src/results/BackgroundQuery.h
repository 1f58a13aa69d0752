// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundWork.h"
#include "PrintLine.h"
#include "ResultInbox.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// Runs a platform query that may block (a dead network mount) on its own thread and hands
// the value to `done` on the receiver's (GUI) thread. At most one query runs at a time: a
// request made while one runs replaces any waiting request and starts when the running one
// ends, whose value is then dropped as out of date. The latest request's value is always
// delivered, unless the BackgroundQuery is gone by then.
//
// Each query is BackgroundWork (never joined), so a query stuck in the kernel never holds
// up the window or the exit. GUI thread only (except the work itself). The receiver must outlive
// this object.
template <typename T> class BackgroundQuery
{
public:
    using Work = std::function<T()>;
    using Done = std::function<void(T)>;

    explicit BackgroundQuery(QObject* receiver) : m_inbox(std::make_shared<ResultInbox>(receiver))
    {
    }
    ~BackgroundQuery() { m_inbox->close(); }
    BackgroundQuery(const BackgroundQuery&) = delete;
    BackgroundQuery& operator=(const BackgroundQuery&) = delete;

    void run(Work work, Done done)
    {
        if (m_running) {
            m_waiting = Request{std::move(work), std::move(done)};
            return;
        }
        start(Request{std::move(work), std::move(done)});
    }

private:
    struct Request
    {
        Work work;
        Done done;
    };

    void start(Request request)
    {
        m_running = BackgroundWork::run(
            [this, inbox = m_inbox, request = std::move(request)]() mutable {
                T value = request.work();
                // Runs only while this object lives: its destructor closes the inbox.
                inbox->post(
                    [this, done = std::move(request.done), value = std::move(value)]() mutable {
                        finished(std::move(done), std::move(value));
                    });
            },
            "dunmarrow-query");
        if (!m_running)
            printLine("Failed to start a background thread"); // the request is dropped
    }

    void finished(Done done, T value)
    {
        m_running = false;
        if (m_waiting) {
            Request next = std::move(*m_waiting);
            m_waiting.reset();
            start(std::move(next));
            return;
        }
        done(std::move(value));
    }

    std::shared_ptr<ResultInbox> m_inbox;
    bool m_running = false;
    std::optional<Request> m_waiting;
};
