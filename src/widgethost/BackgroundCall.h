// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundRunner.h"
#include "ResultInbox.h"

#include <memory>

namespace dunmarrow {

// Runs work() on pool, then deliver(result) on the inbox's receiver thread.
template <class Work, class Deliver>
void runInBackground(BackgroundRunner& pool, std::shared_ptr<ResultInbox> inbox, Work work,
                     Deliver deliver)
{
    pool.start([inbox = std::move(inbox), work = std::move(work), deliver = std::move(deliver)] {
        auto result = work();
        inbox->post(
            [deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
    });
}

} // namespace dunmarrow
