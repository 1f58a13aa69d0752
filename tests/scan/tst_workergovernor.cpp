// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerGovernor.h"

#include <QTest>
#include <vector>

// Drives WorkerGovernor with invented clock readings, so the outcome does not depend on the
// machine's real load. A sample is a pair of wall time and CPU time in nanoseconds, and the growth
// of the second over that of the first is the number of busy cores. Both tests give a first sample
// as the starting point and then check allowed() as further ones arrive. The vector types are
// declared to Qt's meta-type system here so that they can serve as test data columns.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<unsigned>)

// The number of workers allowed follows how many cores were busy in each sample period:
// up while the cores idle, down to the steady count while they are busy.
class TestWorkerGovernor : public QObject
{
    Q_OBJECT

private slots:
    void followsBusyCores_data();
    void followsBusyCores();
    void ignoresSamplesWithinAPeriod();
};

void TestWorkerGovernor::followsBusyCores_data()
{
    QTest::addColumn<unsigned>("workers");
    QTest::addColumn<unsigned>("steady");
    QTest::addColumn<std::vector<double>>("busyCores"); // one per period, 2 cores
    QTest::addColumn<std::vector<unsigned>>("allowed"); // after each period

    QTest::newRow("busy cores keep the steady count")
        << 7u << 1u << std::vector<double>{1.9, 2.0, 1.85} << std::vector<unsigned>{1, 1, 1};
    QTest::newRow("idle cores raise it one step a period, up to all")
        << 3u << 1u << std::vector<double>{0.3, 0.4, 0.2, 0.1} << std::vector<unsigned>{2, 3, 3, 3};
    // Two idle periods raise 1 to 3, two busy ones bring it back to 1, and the third finds it at
    // the steady count and changes nothing.
    QTest::newRow("busy again lowers it, never below steady")
        << 7u << 1u << std::vector<double>{0.5, 0.5, 1.95, 1.95, 1.95}
        << std::vector<unsigned>{2, 3, 2, 1, 1};
    // 1.0 busy cores still raises the count to 2, while 1.6 and 1.7 neither raise nor lower it.
    QTest::newRow("between the thresholds it stays")
        << 7u << 1u << std::vector<double>{1.0, 1.6, 1.7, 1.6} << std::vector<unsigned>{2, 2, 2, 2};
    QTest::newRow("as many steady as workers never moves")
        << 3u << 3u << std::vector<double>{0.1, 0.1} << std::vector<unsigned>{3, 3};
    QTest::newRow("no steady worker: one core scan, walk alone until idle")
        << 3u << 0u << std::vector<double>{1.9, 0.2, 1.95} << std::vector<unsigned>{0, 1, 0};
}

void TestWorkerGovernor::followsBusyCores()
{
    QFETCH(unsigned, workers);
    QFETCH(unsigned, steady);
    QFETCH(std::vector<double>, busyCores);
    QFETCH(std::vector<unsigned>, allowed);
    WorkerGovernor governor(workers, steady, 2);
    QCOMPARE(governor.allowed(), steady);
    constexpr std::int64_t period = WorkerGovernor::kPeriodNs;
    // Both clocks start at unrelated values above zero, so a result based on totals instead of
    // differences would be wrong.
    std::int64_t wall = 1'000'000'000;
    std::int64_t cpu = 5'000'000'000;
    QVERIFY(!governor.sample(wall, cpu)); // the first sample only starts the count
    for (std::size_t i = 0; i < busyCores.size(); ++i) {
        wall += period;
        // For 1.9 busy cores the CPU clock advances by 1.9 periods while the wall clock advances
        // by one.
        cpu += std::int64_t(busyCores[i] * double(period));
        const unsigned before = governor.allowed();
        const bool rose = governor.sample(wall, cpu);
        // sample() reports a rise only; it returns false both when the count stays and when it
        // falls.
        QCOMPARE(rose, governor.allowed() > before);
        QCOMPARE(governor.allowed(), allowed[i]);
    }
}

void TestWorkerGovernor::ignoresSamplesWithinAPeriod()
{
    WorkerGovernor governor(7, 1, 2);
    (void)governor.sample(0, 0);
    const std::int64_t early = WorkerGovernor::kPeriodNs / 2;
    QVERIFY(!governor.due(early));
    QVERIFY(!governor.sample(early, 0)); // idle, but too soon to count
    QCOMPARE(governor.allowed(), 1u);
    // A full period after the first sample at 0, yet only half a period after the early one. It is
    // due because the ignored sample did not restart the period.
    QVERIFY(governor.due(WorkerGovernor::kPeriodNs));
    QVERIFY(governor.sample(WorkerGovernor::kPeriodNs, 0));
    QCOMPARE(governor.allowed(), 2u);
}

QTEST_GUILESS_MAIN(TestWorkerGovernor)
#include "tst_workergovernor.moc"
