// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationAppIntent.h"
#include "ManualClock.h"
#include "Provider.h"
#include "VolumesForFamily.h"

#include <QTest>
#include <atomic>

using namespace dunmarrow;

namespace {

// Runs Provider on fake volumes and a clock set to this instant, so that every expected date can
// be computed exactly. Fixture joins the two and counts the reads, which lets the tests tell how
// often a call went to the volumes. The data tables cover the refresh interval and the cut per
// widget family; further tests cover the intent's parameters, the snapshot, the placeholder and an
// extreme interval. The start is in UTC, so adding minutes to it does not depend on the machine's
// time zone.
const QDateTime start(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);

// The same count gives equal lists, and a shorter list is the beginning of a longer one;
// families() relies on this when it compares a cut list with makeVolumes(shown). Index 3, for
// example, gives "uuid:3", "vol3" and the sizes 1000 and 300. From 11 volumes on, the second size
// would exceed the first.
QList<VolumeInfo> makeVolumes(int count)
{
    QList<VolumeInfo> volumes;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("vol%1").arg(i);
        volumes.append({QStringLiteral("uuid:%1").arg(i), name, 1000, 100 * i,
                        QUrl(QStringLiteral("file:///mnt/%1/").arg(name)), QStringLiteral("ext4")});
    }
    return volumes;
}

// A provider over count fake volumes that counts how often the volumes were read.
struct Fixture
{
    // Members are initialised in the order they are declared, so clock has to stay above provider,
    // which receives it. The reader captures this, so the fixture must stay at its address as long
    // as the provider may call it.
    explicit Fixture(int count)
        : clock(std::make_shared<ManualClock>(start)), provider(
                                                           [this, count] {
                                                               ++reads;
                                                               return makeVolumes(count);
                                                           },
                                                           clock)
    {
    }
    std::shared_ptr<ManualClock> clock;
    // Atomic, so the count holds whichever thread runs the reader. Declared before provider, it is
    // ready before the provider exists and outlives it.
    std::atomic<int> reads = 0;
    Provider provider;
};

} // namespace

// Tests that need a provider build their own Fixture, so the read count starts at zero in each
// test and each data row.
class TestProvider : public QObject
{
    Q_OBJECT

private slots:
    void intentDeclaresItsParameters()
    {
        const IntentDescription intent = ConfigurationAppIntent::description();
        QCOMPARE(intent.title, "Dunmarrow");
        // Checked before the indexing below: a failed QCOMPARE ends the test, so parameters[1] is
        // not reached on a shorter list.
        QCOMPARE(intent.parameters.size(), 2);
        const IntentParameter& interval = intent.parameters[0];
        QCOMPARE(interval.title, "Update Interval (minutes)");
        QCOMPARE(interval.control, IntentControl::stepper);
        QCOMPARE(interval.defaultValue.toLongLong(), 5);
        QCOMPARE(interval.minimum, 1);
        QCOMPARE(interval.maximum, 1440);
        const IntentParameter& flag = intent.parameters[1];
        QCOMPARE(flag.title, "Show Percent Full");
        QCOMPARE(flag.control, IntentControl::checkBox);
        QCOMPARE(flag.defaultValue.toBool(), true);
        QCOMPARE(flag.description,
                 "Unchecked, values in the gauge will display the percentage of free space. "
                 "Checked, it will display the percentage of used space.");
    }

    void intentValuesRoundTrip()
    {
        const ConfigurationAppIntent defaults = ConfigurationAppIntent::fromValues({});
        QCOMPARE(defaults.updateInterval, 5);
        QCOMPARE(defaults.showPercentFull, true);
        // Both values differ from the defaults 5 and true, so a key lost on the way through
        // values() would show.
        const ConfigurationAppIntent edited{30, false};
        const ConfigurationAppIntent back = ConfigurationAppIntent::fromValues(edited.values());
        QCOMPARE(back.updateInterval, 30);
        QCOMPARE(back.showPercentFull, false);
    }

    // Offsets are minutes after the start and stay below 60. With 7 the last is 56, as 63 would
    // pass the hour; with 60 only the entry at 0 remains. Zero and negative intervals expect an
    // empty list.
    void timeline_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<QList<int>>("offsets");
        QTest::newRow("default 5")
            << qint64(5) << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
        QTest::newRow("7 stops below the hour")
            << qint64(7) << QList<int>{0, 7, 14, 21, 28, 35, 42, 49, 56};
        QTest::newRow("30") << qint64(30) << QList<int>{0, 30};
        QTest::newRow("60") << qint64(60) << QList<int>{0};
        QTest::newRow("90") << qint64(90) << QList<int>{0};
        QTest::newRow("0 gives no entries") << qint64(0) << QList<int>{};
        QTest::newRow("negative gives no entries") << qint64(-15) << QList<int>{};
        QList<int> everyMinute;
        for (int m = 0; m < 60; ++m)
            everyMinute.append(m);
        QTest::newRow("1") << qint64(1) << everyMinute;
    }
    void timeline()
    {
        QFETCH(qint64, interval);
        QFETCH(QList<int>, offsets);
        Fixture fixture(3);
        const auto result = fixture.provider.timeline(
            {interval, false}, TimelineContext::forFamily(WidgetFamily::systemMedium));

        // One read serves the whole timeline, however many entries it has, the rows without
        // entries included.
        QCOMPARE(fixture.reads.load(), 1);
        QCOMPARE(result.entries.size(), offsets.size());
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            QCOMPARE(result.entries[i].date, start.addSecs(offsets[i] * 60));
            QCOMPARE(result.entries[i].volumes, makeVolumes(3));
            QCOMPARE(result.entries[i].showPercentfull, false);
        }
        QCOMPARE(result.policy.kind, TimelineReloadPolicy::Kind::after);
        // The reload is counted from the start, not from the last entry: an interval of 5 expects
        // 01:35 although the entries run until 02:25. The rows without entries follow the same
        // sum, so 0 gives the start itself and -15 a date before it.
        QCOMPARE(result.policy.date, start.addSecs(interval * 60));
    }

    // Counterpart to timeline(), which passes false: together they show that the entries take the
    // flag from the configuration.
    void timelineFollowsTheFlag()
    {
        Fixture fixture(1);
        const auto result = fixture.provider.timeline(
            {5, true}, TimelineContext::forFamily(WidgetFamily::systemSmall));
        for (const SimpleEntry& entry : result.entries)
            QVERIFY(entry.showPercentfull);
    }

    // A hand-edited interval beyond every representable date must not crash or wrap.
    void hugeIntervalNeverReloads()
    {
        Fixture fixture(1);
        const auto result =
            fixture.provider.timeline({std::numeric_limits<qint64>::max(), true},
                                      TimelineContext::forFamily(WidgetFamily::systemSmall));
        // The first entry lies at the start whatever the interval, and the next would fall far
        // beyond the hour. No reload date can be formed, as the interval in seconds exceeds a
        // qint64, so the policy has to be never.
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(result.policy.kind, TimelineReloadPolicy::Kind::never);
    }

    void families_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<int>("shown");
        // The four arrays are read in parallel by index: of 9 available volumes small shows 1,
        // medium 4 and large 8. Extra large has no array because it is expected to show whatever
        // is available.
        const int counts[] = {0, 1, 5, 9};
        const int small[] = {0, 1, 1, 1};
        const int medium[] = {0, 1, 4, 4};
        const int large[] = {0, 1, 5, 8};
        for (int i = 0; i < 4; ++i) {
            const QByteArray n = QByteArray::number(counts[i]);
            QTest::newRow("small of " + n) << counts[i] << WidgetFamily::systemSmall << small[i];
            QTest::newRow("medium of " + n) << counts[i] << WidgetFamily::systemMedium << medium[i];
            QTest::newRow("large of " + n) << counts[i] << WidgetFamily::systemLarge << large[i];
            QTest::newRow("extra large of " + n)
                << counts[i] << WidgetFamily::systemExtraLarge << counts[i];
        }
    }
    void families()
    {
        QFETCH(int, available);
        QFETCH(WidgetFamily, family);
        QFETCH(int, shown);
        // Comparing whole lists also checks the order: the cut has to keep the first volumes, not
        // just the right number of them.
        QCOMPARE(volumesForFamily(makeVolumes(available), family), makeVolumes(shown));

        Fixture fixture(available);
        const auto context = TimelineContext::forFamily(family);
        QCOMPARE(fixture.provider.snapshot({}, context).volumes, makeVolumes(shown));
        const auto result = fixture.provider.timeline({}, context);
        // The empty configuration uses the default interval of 5 minutes, and 60 / 5 gives 12
        // entries. That holds with no volumes too, where each entry has an empty list.
        QCOMPARE(result.entries.size(), 12);
        QCOMPARE(result.entries.last().volumes, makeVolumes(shown));
        // One read for the snapshot and one for the timeline; the direct volumesForFamily call
        // above does not go through the fixture's reader.
        QCOMPARE(fixture.reads.load(), 2);
    }

    void snapshotAlwaysShowsPercentUsed()
    {
        Fixture fixture(2);
        // The configuration asks for percent free, yet the snapshot is expected to show percent
        // used, unlike a timeline, which follows the flag.
        const SimpleEntry entry = fixture.provider.snapshot(
            {5, false}, TimelineContext::forFamily(WidgetFamily::systemLarge));
        QCOMPARE(entry.date, start);
        QVERIFY(entry.showPercentfull);
    }

    void placeholderIsTheSampleInEveryFamily()
    {
        Fixture fixture(4);
        for (WidgetFamily family : allWidgetFamilies) {
            const SimpleEntry entry =
                fixture.provider.placeholder(TimelineContext::forFamily(family));
            QCOMPARE(entry.date, start);
            QVERIFY(entry.showPercentfull);
            QCOMPARE(entry.volumes.size(), 1);
            const VolumeInfo& sample = entry.volumes.first();
            QCOMPARE(sample.id, "example");
            QCOMPARE(sample.name, "Macintosh HD");
            QCOMPARE(sample.totalSpace, 500'000'000'000);
            QCOMPARE(sample.freeSpace, 250'000'000'000);
            QCOMPARE(sample.url, QUrl("file:///"));
            QCOMPARE(sample.type, "apfs");
        }
        // The fixture offers 4 volumes, but the placeholder must do without them: it is built from
        // fixed sample data and only takes its date from the clock.
        QCOMPARE(fixture.reads.load(), 0);
    }
};

// No widget is created here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestProvider)
#include "tst_provider.moc"
