// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBytes.h"

#include <QTest>
#include <clocale>

// Checks the text formatBytes() gives for a byte count, from zero to the largest 64-bit value and
// below zero. The table in formats_data() feeds formats() one row at a time, while
// ignoresTheLocale() runs the same function under a locale with a decimal comma. Together they fix
// decimal units, two decimals above bytes and a dot as separator.
class TestFormatBytes : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("below a kilobyte") << qint64(999) << "999 B";
        QTest::newRow("one kilobyte") << qint64(1000) << "1.00 KB";
        // 1.005 has no exact binary form and is stored slightly lower, so it rounds down; 1.125 in
        // the next row is exact, a true tie.
        QTest::newRow("stored below the tie") << qint64(1005) << "1.00 KB";
        QTest::newRow("exact tie rounds to even") << qint64(1125) << "1.12 KB";
        QTest::newRow("half") << qint64(1500) << "1.50 KB";
        QTest::newRow("just below a megabyte") << qint64(999994) << "999.99 KB";
        // The unit is chosen before rounding: 999999 is below 1000000, so it stays in KB although
        // 999.999 rounds to 1000.00.
        QTest::newRow("rounds up but keeps the unit") << qint64(999999) << "1000.00 KB";
        QTest::newRow("one megabyte") << qint64(1000000) << "1.00 MB";
        QTest::newRow("a mebibyte") << qint64(1048576) << "1.05 MB";
        QTest::newRow("just below a gigabyte") << qint64(999999999) << "1000.00 MB";
        QTest::newRow("gigabytes") << qint64(1234567890) << "1.23 GB";
        QTest::newRow("terabytes") << qint64(1234567890123) << "1.23 TB";
        QTest::newRow("no unit above TB") << qint64(5000000000000000) << "5000.00 TB";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372.04 TB";
        QTest::newRow("negative") << qint64(-5) << "-5 B";
        QTest::newRow("negative large stays in bytes") << qint64(-5000) << "-5000 B";
    }
    void formats()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatBytes(bytes)), text);
    }

    void ignoresTheLocale()
    {
        // A comma locale must not leak into the figures.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("de_DE.UTF-8 locale not installed");
        const std::string text = formatBytes(1500);
        // The locale belongs to the whole process, so it is put back before the comparison, which
        // returns early when it fails.
        std::setlocale(LC_ALL, "C");
        QCOMPARE(QString::fromStdString(text), QStringLiteral("1.50 KB"));
    }
};

QTEST_APPLESS_MAIN(TestFormatBytes)
#include "tst_formatbytes.moc"
