// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualClock.h"
#include "TimelineSchedule.h"
#include "WidgetController.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace dunmarrow;

namespace {

const QDateTime t0(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);

struct Entry
{
    QDateTime date;
    int index = 0;
};

// Entries at the given minute offsets from the clock's time; reload after reloadSecs.
class FakeDefinition final : public WidgetDefinition
{
public:
    FakeDefinition(std::shared_ptr<const Clock> clock, QList<int> minutes, qint64 reloadSecs)
        : m_clock(std::move(clock)), m_minutes(std::move(minutes)), m_reloadSecs(reloadSecs)
    {
    }
    QString kind() const override { return QStringLiteral("Fake"); }
    IntentDescription intent() const override { return {}; }
    AnyEntry placeholder(const TimelineContext&) const override
    {
        return AnyEntry::make(Entry{m_clock->now(), -1});
    }
    AnyEntry snapshot(const IntentValues&, const TimelineContext&) const override
    {
        return placeholder({});
    }
    AnyTimeline timeline(const IntentValues&, const TimelineContext&) const override
    {
        const QDateTime now = m_clock->now();
        AnyTimeline timeline{{}, TimelineReloadPolicy::after(now.addSecs(m_reloadSecs))};
        for (int i = 0; i < m_minutes.size(); ++i)
            timeline.entries.append(AnyEntry::make(Entry{now.addSecs(m_minutes[i] * 60), i}));
        return timeline;
    }
    QWidget* createView(const AnyEntry&, QWidget* parent) const override
    {
        return new QLabel(parent);
    }
    void paintBackground(QPainter&, const QRectF&, const QPalette&) const override {}

private:
    std::shared_ptr<const Clock> m_clock;
    QList<int> m_minutes;
    qint64 m_reloadSecs;
};

int shownIndex(const WidgetController& controller)
{
    const Entry* entry = controller.shownEntry().get<Entry>();
    return entry ? entry->index : -100;
}

AnyTimeline timelineAt(const QList<int>& minutes, qint64 reloadSecs)
{
    FakeDefinition definition(std::make_shared<ManualClock>(t0), minutes, reloadSecs);
    return definition.timeline({}, {});
}

} // namespace

class TestWidgetController : public QObject
{
    Q_OBJECT

private slots:
    void entryAt_data()
    {
        QTest::addColumn<qint64>("secondsAfterStart");
        QTest::addColumn<int>("index");
        QTest::newRow("before the first") << qint64(-1) << -100;
        QTest::newRow("at the first") << qint64(0) << 0;
        QTest::newRow("just before the second") << qint64(299) << 0;
        QTest::newRow("at the second") << qint64(300) << 1;
        QTest::newRow("long after the last") << qint64(86400) << 2;
    }
    void entryAt()
    {
        QFETCH(qint64, secondsAfterStart);
        QFETCH(int, index);
        TimelineSchedule schedule;
        schedule.requestStarted(t0);
        schedule.timelineArrived(timelineAt({0, 5, 10}, 900));
        const Entry* entry = schedule.entryAt(t0.addSecs(secondsAfterStart)).get<Entry>();
        QCOMPARE(entry ? entry->index : -100, index);
    }

    void reloadDue_data()
    {
        QTest::addColumn<qint64>("reloadSecs");
        QTest::addColumn<qint64>("dueSecs");
        QTest::newRow("after five minutes") << qint64(300) << qint64(300);
        QTest::newRow("exactly the floor") << qint64(60) << qint64(60);
        QTest::newRow("sooner waits for the floor") << qint64(20) << qint64(60);
        QTest::newRow("now waits for the floor") << qint64(0) << qint64(60);
        QTest::newRow("in the past waits for the floor") << qint64(-900) << qint64(60);
    }
    void reloadDue()
    {
        QFETCH(qint64, reloadSecs);
        QFETCH(qint64, dueSecs);
        TimelineSchedule schedule;
        schedule.requestStarted(t0);
        QVERIFY(!schedule.reloadDue().isValid());
        schedule.timelineArrived(timelineAt({0}, reloadSecs));
        QCOMPARE(schedule.reloadDue(), t0.addSecs(dueSecs));
        QVERIFY(!schedule.isReloadDue(t0.addSecs(dueSecs - 1)));
        QVERIFY(schedule.isReloadDue(t0.addSecs(dueSecs)));
    }

    void neverReloadsWithoutAPolicy()
    {
        TimelineSchedule schedule;
        schedule.requestStarted(t0);
        schedule.timelineArrived({{}, TimelineReloadPolicy::never()});
        QVERIFY(!schedule.isReloadDue(t0.addDays(400)));
        QVERIFY(!schedule.nextChange(t0).isValid());
    }

    void clockSetBackReloads()
    {
        TimelineSchedule schedule;
        schedule.requestStarted(t0);
        schedule.timelineArrived(timelineAt({0}, 3600));
        QVERIFY(schedule.isReloadDue(t0.addSecs(-7200)));
    }

    void placeholderFirstThenEntriesAtTheirDates()
    {
        auto clock = std::make_shared<ManualClock>(t0);
        BackgroundRunner pool;
        WidgetController controller(std::make_shared<FakeDefinition>(clock, QList{0, 5, 10}, 900),
                                    WidgetFamily::systemSmall, {}, clock, pool);
        QSignalSpy arrived(&controller, &WidgetController::timelineArrived);
        controller.start();
        QCOMPARE(shownIndex(controller), -1);
        QVERIFY(arrived.wait());
        QCOMPARE(shownIndex(controller), 0);

        clock->set(t0.addSecs(299));
        controller.tick();
        QCOMPARE(shownIndex(controller), 0);
        clock->set(t0.addSecs(300));
        controller.tick();
        QCOMPARE(shownIndex(controller), 1);
        clock->set(t0.addSecs(899));
        controller.tick();
        QCOMPARE(shownIndex(controller), 2);
        QCOMPARE(controller.timelineRequests(), 1);

        clock->set(t0.addSecs(900));
        controller.tick();
        QCOMPARE(controller.timelineRequests(), 2);
        QVERIFY(arrived.wait());
        QCOMPARE(shownIndex(controller), 0);
    }

    void reloadNeverSoonerThanAMinute()
    {
        auto clock = std::make_shared<ManualClock>(t0);
        BackgroundRunner pool;
        WidgetController controller(std::make_shared<FakeDefinition>(clock, QList{0}, -300),
                                    WidgetFamily::systemSmall, {}, clock, pool);
        QSignalSpy arrived(&controller, &WidgetController::timelineArrived);
        controller.start();
        QVERIFY(arrived.wait());
        for (int seconds : {1, 30, 59}) {
            clock->set(t0.addSecs(seconds));
            controller.tick();
        }
        QCOMPARE(controller.timelineRequests(), 1);
        clock->set(t0.addSecs(60));
        controller.tick();
        QCOMPARE(controller.timelineRequests(), 2);
        QVERIFY(arrived.wait());
    }

    // After a suspend the first check shows the newest entry and asks for a new timeline.
    void wakingFromSleepCatchesUp()
    {
        auto clock = std::make_shared<ManualClock>(t0);
        BackgroundRunner pool;
        WidgetController controller(std::make_shared<FakeDefinition>(clock, QList{0, 5, 10}, 900),
                                    WidgetFamily::systemSmall, {}, clock, pool);
        QSignalSpy arrived(&controller, &WidgetController::timelineArrived);
        controller.start();
        QVERIFY(arrived.wait());
        clock->set(t0.addSecs(3 * 3600));
        controller.tick();
        QCOMPARE(shownIndex(controller), 2);
        QCOMPARE(controller.timelineRequests(), 2);
        QVERIFY(arrived.wait());
        QCOMPARE(controller.shownEntry().date(), t0.addSecs(3 * 3600));
    }

    // A configuration change asks at once; an answer to the old configuration is dropped.
    void newValuesSupersedeAPendingRequest()
    {
        auto clock = std::make_shared<ManualClock>(t0);
        BackgroundRunner pool;
        WidgetController controller(std::make_shared<FakeDefinition>(clock, QList{0}, 300),
                                    WidgetFamily::systemSmall, {}, clock, pool);
        QSignalSpy arrived(&controller, &WidgetController::timelineArrived);
        controller.start();
        controller.setValues({{QStringLiteral("any"), 1}});
        QCOMPARE(controller.timelineRequests(), 2);
        QVERIFY(arrived.wait());
        pool.waitForIdle();
        QCoreApplication::processEvents();
        QCOMPARE(arrived.size(), 1);
    }

    // Destroying a widget while its provider still works must not deliver into freed memory.
    void destroyedWhileRequestRuns()
    {
        auto clock = std::make_shared<ManualClock>(t0);
        BackgroundRunner pool;
        {
            WidgetController controller(std::make_shared<FakeDefinition>(clock, QList{0}, 300),
                                        WidgetFamily::systemSmall, {}, clock, pool);
            controller.start();
        }
        pool.waitForIdle();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestWidgetController)
#include "tst_widgetcontroller.moc"
