// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetController.h"

namespace dunmarrow {

// Runs a loop of request, delivery and tick for one widget. A request runs on the pool and comes
// back through the inbox to be stored in the schedule; a tick then shows the current entry and
// either asks again or sets the timer for the next look. The timer is single-shot, as each round
// works out its own wait. Receivers must be connected before start(), which announces the
// placeholder at once.
WidgetController::WidgetController(std::shared_ptr<const WidgetDefinition> definition,
                                   WidgetFamily family, IntentValues values,
                                   std::shared_ptr<const Clock> clock, BackgroundRunner& pool,
                                   QObject* parent)
    : QObject(parent), m_definition(std::move(definition)), m_family(family),
      m_values(std::move(values)), m_clock(std::move(clock)), m_pool(pool),
      m_inbox(std::make_shared<ResultInbox>(this))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WidgetController::tick);
}

WidgetController::~WidgetController()
{
    m_inbox->close();
}

void WidgetController::start()
{
    show(m_definition->placeholder(TimelineContext::forFamily(m_family)));
    requestTimeline();
}

void WidgetController::setValues(IntentValues values)
{
    m_values = std::move(values);
    requestTimeline();
}

void WidgetController::tick()
{
    const QDateTime now = m_clock->now();
    const AnyEntry current = m_schedule.entryAt(now);
    // If all entries lie in the future, what is shown now stays.
    if (!current.isNull())
        show(current);
    if (m_schedule.isReloadDue(now))
        requestTimeline(); // rearms the timer
    else
        rearm();
}

void WidgetController::requestTimeline()
{
    m_schedule.requestStarted(m_clock->now());
    // After requests 2 and 3 in quick succession, answer 2 no longer matches and is dropped, even
    // if it comes last.
    const quint64 generation = ++m_generation;
    runInBackground(
        m_pool, m_inbox,
        [definition = m_definition, values = m_values, family = m_family] {
            return definition->timeline(values, TimelineContext::forFamily(family));
        },
        [this, generation](AnyTimeline timeline) { deliver(generation, std::move(timeline)); });
    rearm();
}

void WidgetController::deliver(quint64 generation, AnyTimeline timeline)
{
    if (generation != m_generation)
        return;
    m_schedule.timelineArrived(std::move(timeline));
    emit timelineArrived();
    tick();
}

void WidgetController::show(const AnyEntry& entry)
{
    if (entry.isSameAs(m_shown))
        return;
    m_shown = entry;
    emit entryChanged(m_shown);
}

void WidgetController::rearm()
{
    const QDateTime now = m_clock->now();
    const QDateTime next = m_schedule.nextChange(now);
    qint64 wait = kWallClockCheckMs;
    // An entry 12 s away gives waits of 5, 5 and 2 s; a moment already past gives 0.
    if (next.isValid())
        wait = std::clamp<qint64>(now.msecsTo(next), 0, kWallClockCheckMs);
    m_timer.start(static_cast<int>(wait));
}

} // namespace dunmarrow
