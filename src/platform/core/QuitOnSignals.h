// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop cleanly on SIGTERM, SIGINT and SIGHUP, so destructors run and the
// printed lines are flushed, and ignores SIGPIPE, so a reader of standard output that goes
// away ends the printing rather than the program. The handler only writes to a pipe; the
// quit happens on the thread of this object. When that thread has not taken the signal
// 0.8 s after the first one (stuck in the kernel, say in a save on a dead network mount,
// or in work that never returns), the signal's default action ends the process, so a
// signal ends it within a second in every state. Once the loop has taken it, the orderly
// end gets 3 s before the same happens. That deadline outlives this object, since it
// guards the destructors that run after the event loop. One per process.
class QuitOnSignals : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitOnSignals)

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
