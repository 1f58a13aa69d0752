// SPDX-License-Identifier: GPL-3.0-or-later
#include "GaugeReading.h"

#include <QTest>
#include <limits>

// Checks how gaugeReading() turns a total and a free size into a ring fill, an optional whole
// number and a colour band. The declaration here lets GaugeBand be a column of the test table.
// Each row of reads_data() goes through reads(), which compares all three results, with odd inputs
// such as zero, negative and extreme sizes included.
Q_DECLARE_METATYPE(GaugeBand)

namespace {
// Stands for "no number" in the table, since a column holds a plain qint64; no row may expect it
// as a real reading.
constexpr qint64 noNumber = std::numeric_limits<qint64>::min();
}

class TestGaugeReading : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("showPercentFull");
        QTest::addColumn<double>("fill");
        QTest::addColumn<qint64>("number"); // noNumber: none shown
        QTest::addColumn<GaugeBand>("band");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("75.0 used is red")
            << qint64(1000) << qint64(250) << true << 75.0 << qint64(75) << GaugeBand::red;
        // (1000 - 255) / 1000 is 74.5 %. The number is cut, not rounded, and the band follows the
        // uncut share, so number and colour agree at the limit of 75.
        QTest::newRow("74.5 used is yellow, reads 74")
            << qint64(1000) << qint64(255) << true << 74.5 << qint64(74) << GaugeBand::yellow;
        QTest::newRow("50.0 used is yellow")
            << qint64(1000) << qint64(500) << true << 50.0 << qint64(50) << GaugeBand::yellow;
        QTest::newRow("49.99 used is green, reads 49")
            << qint64(10000) << qint64(5001) << true << 49.99 << qint64(49) << GaugeBand::green;
        QTest::newRow("full is red, reads 100")
            << qint64(1000) << qint64(0) << true << 100.0 << qint64(100) << GaugeBand::red;
        QTest::newRow("full, percent free reads 0")
            << qint64(1000) << qint64(0) << false << 0.0 << qint64(0) << GaugeBand::red;
        // The band depends on the used share even when the free share is shown: 400 of 500 used is
        // 80 %, hence red beside the number 20.
        QTest::newRow("80 used as percent free: 20, still red")
            << qint64(500) << qint64(100) << false << 20.0 << qint64(20) << GaugeBand::red;
        QTest::newRow("empty volume is green")
            << qint64(1000) << qint64(1000) << true << 0.0 << qint64(0) << GaugeBand::green;
        // Used is -50 of 1000. The number keeps the -5, while the fill is held between 0 and 100.
        QTest::newRow("free above total reads -5, green, empty ring")
            << qint64(1000) << qint64(1050) << true << 0.0 << qint64(-5) << GaugeBand::green;
        QTest::newRow("free above total as percent free: 105, ring full")
            << qint64(1000) << qint64(1050) << false << 100.0 << qint64(105) << GaugeBand::green;
        // Used is 1010 of 1000, or 101 %. Red ends at exactly 100, so anything above falls back to
        // green.
        QTest::newRow("negative free: above 100 used is green")
            << qint64(1000) << qint64(-10) << true << 100.0 << qint64(101) << GaugeBand::green;
        QTest::newRow("total 0: nothing to show")
            << qint64(0) << qint64(0) << true << 0.0 << noNumber << GaugeBand::neutral;
        QTest::newRow("total 0 with free space")
            << qint64(0) << qint64(7) << false << 0.0 << noNumber << GaugeBand::neutral;
        QTest::newRow("largest volume, half free")
            << max << max / 2 << true << 50.0 << qint64(50) << GaugeBand::yellow;
        // The used size is nearly 2^64, twice the total, so the subtraction cannot be done in
        // qint64.
        QTest::newRow("difference beyond 64 bits does not overflow")
            << max << std::numeric_limits<qint64>::min() << true << 100.0 << qint64(200)
            << GaugeBand::green;
        QTest::newRow("percentage beyond 64 bits shows no number")
            << qint64(1) << max << false << 0.0 << noNumber << GaugeBand::neutral;
        // -750 of -1000 is 75 %: the signs cancel, and only a total of zero counts as missing.
        QTest::newRow("negative total")
            << qint64(-1000) << qint64(-250) << true << 75.0 << qint64(75) << GaugeBand::red;
    }
    void reads()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        QFETCH(bool, showPercentFull);
        QFETCH(double, fill);
        QFETCH(qint64, number);
        QFETCH(GaugeBand, band);
        const GaugeReading reading = gaugeReading(total, free, showPercentFull);
        QCOMPARE(reading.band, band);
        // Turns an absent number into the table's marker, so one comparison covers both cases.
        QCOMPARE(reading.number.value_or(noNumber), number);
        // Shares such as 49.99 have no exact binary form, hence the tolerance; the computed fill
        // is printed on failure.
        QVERIFY2(qAbs(reading.fill - fill) < 1e-9, qPrintable(QString::number(reading.fill)));
    }
};

QTEST_APPLESS_MAIN(TestGaugeReading)
#include "tst_gaugereading.moc"
