// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The one way the application starts work off the GUI thread. Each piece of work runs on a
// detached thread of its own.
//
// The rule: work that may block (a file system walk, a query that can stall on a dead
// network mount, a widget provider) is never joined. Nothing waits for it: not a newer
// request, not the destruction of whoever started it, not the end of the process. So the
// work owns, by value or std::shared_ptr, everything it touches, and hands its result back
// through a ResultInbox (or a ThreadCourier), which drops it once the asker is gone.
// Any thread.
class BackgroundWork
{
public:
    BackgroundWork() = delete;

    // Starts `work` on a new detached thread named `threadName` (at most 15 bytes shown).
    // Returns false, without running it, when the system refuses a new thread.
    [[nodiscard]] static bool run(std::function<void()> work, const char* threadName = nullptr);

    // Work started by run() that has not yet returned; for tests and shutdown checks.
    [[nodiscard]] static int running();
};
