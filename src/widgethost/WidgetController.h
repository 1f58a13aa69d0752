// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundCall.h"
#include "Clock.h"
#include "TimelineSchedule.h"
#include "WidgetDefinition.h"

#include <QObject>
#include <QTimer>

namespace dunmarrow {

// Keeps one placed widget's entry current: the placeholder first, then timelines asked
// for on a worker thread, each entry shown from its date on by the wall clock.
//
// Timers run on the monotonic clock, which stands still while the machine sleeps, so the
// wall clock is also checked every few seconds: after a resume the right entry shows and
// an overdue reload starts within that period. Lives on the GUI thread.
class WidgetController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetController)

public:
    static constexpr int kWallClockCheckMs = 5000;

    WidgetController(std::shared_ptr<const WidgetDefinition> definition, WidgetFamily family,
                     IntentValues values, std::shared_ptr<const Clock> clock,
                     BackgroundRunner& pool, QObject* parent = nullptr);
    ~WidgetController() override;

    // Shows the placeholder and asks for the first timeline.
    void start();
    // A new configuration: asks for a new timeline at once; older answers are dropped.
    void setValues(IntentValues values);
    // Compares with the wall clock now: switches entries, starts a due reload.
    void tick();

    [[nodiscard]] const AnyEntry& shownEntry() const { return m_shown; }
    [[nodiscard]] int timelineRequests() const { return int(m_generation); }
    [[nodiscard]] const TimelineSchedule& schedule() const { return m_schedule; }

signals:
    void entryChanged(const AnyEntry& entry);
    // A timeline arrived (whether or not the shown entry changed).
    void timelineArrived();

private:
    void requestTimeline();
    void deliver(quint64 generation, AnyTimeline timeline);
    void show(const AnyEntry& entry);
    void rearm();

    std::shared_ptr<const WidgetDefinition> m_definition;
    WidgetFamily m_family;
    IntentValues m_values;
    std::shared_ptr<const Clock> m_clock;
    BackgroundRunner& m_pool;
    std::shared_ptr<ResultInbox> m_inbox;
    TimelineSchedule m_schedule;
    AnyEntry m_shown;
    QTimer m_timer;
    quint64 m_generation = 0; // timelines asked for so far; the latest one is current
};

} // namespace dunmarrow
