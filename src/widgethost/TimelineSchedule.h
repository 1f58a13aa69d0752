// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnyEntry.h"

namespace dunmarrow {

// One widget's timeline bookkeeping, by the wall clock: which entry is current and when
// to ask for the next timeline. Pure logic; the caller supplies the time.
class TimelineSchedule
{
public:
    // However soon a timeline asks to be reloaded, the next request waits this long after
    // the previous one, so a provider cannot make the host spin.
    static constexpr qint64 kMinimumReloadSecs = 60;

    void requestStarted(const QDateTime& at);
    void timelineArrived(AnyTimeline timeline);

    [[nodiscard]] bool isRequestPending() const { return m_pending; }
    // The latest entry whose date has come; null when none has (yet).
    [[nodiscard]] AnyEntry entryAt(const QDateTime& now) const;
    // When the next request may start; invalid while a request is pending or when the
    // timeline asks for no reload.
    [[nodiscard]] QDateTime reloadDue() const;
    [[nodiscard]] bool isReloadDue(const QDateTime& now) const;
    // The next moment something changes (an entry's date or the reload); invalid if none.
    [[nodiscard]] QDateTime nextChange(const QDateTime& now) const;

private:
    AnyTimeline m_timeline;
    QDateTime m_lastRequest;
    bool m_pending = false;
};

} // namespace dunmarrow
