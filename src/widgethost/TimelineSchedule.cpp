// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineSchedule.h"

namespace dunmarrow {

void TimelineSchedule::requestStarted(const QDateTime& at)
{
    m_lastRequest = at;
    m_pending = true;
}

void TimelineSchedule::timelineArrived(AnyTimeline timeline)
{
    m_timeline = std::move(timeline);
    m_pending = false;
}

AnyEntry TimelineSchedule::entryAt(const QDateTime& now) const
{
    AnyEntry current;
    for (const AnyEntry& entry : m_timeline.entries) {
        if (entry.date() > now)
            break;
        current = entry;
    }
    return current;
}

QDateTime TimelineSchedule::reloadDue() const
{
    // Before the first timeline the empty one asks for no reload.
    if (m_pending || m_timeline.policy.kind != TimelineReloadPolicy::Kind::after)
        return {};
    const QDateTime floor = m_lastRequest.addSecs(kMinimumReloadSecs);
    return std::max(m_timeline.policy.date, floor);
}

bool TimelineSchedule::isReloadDue(const QDateTime& now) const
{
    const QDateTime due = reloadDue();
    if (!due.isValid())
        return false;
    // A clock set back must not keep the widget stale until it catches up again.
    return now >= due || now < m_lastRequest;
}

QDateTime TimelineSchedule::nextChange(const QDateTime& now) const
{
    QDateTime next = reloadDue();
    for (const AnyEntry& entry : m_timeline.entries) {
        if (entry.date() > now) {
            if (!next.isValid() || entry.date() < next)
                next = entry.date();
            break;
        }
    }
    return next;
}

} // namespace dunmarrow
