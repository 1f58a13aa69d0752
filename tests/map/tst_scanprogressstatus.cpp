// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "CapturedStdout.h"
#include "FileUrl.h"
#include "FormatBytes.h"
#include "MapWindow.h"
#include "ScanController.h"
#include "ScanProgressStatus.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <latch>

namespace {

// Checks the text that reports a running scan and the map windows that show it. The text is first
// compared on its own, for no data, ordinary data and a byte count past the signed range. Then a
// controller runs a scan function that reports fixed findings and waits on a latch, so this helper
// can read two windows at a known moment. Once the latch opens, both must return to the idle line.
QString statusLine(const MapWindow& map)
{
    const QList<QLabel*> labels = map.statusBar()->findChildren<QLabel*>();
    return labels.isEmpty() ? QStringLiteral("(no status line)") : labels.first()->text();
}

} // namespace

class TestScanProgressStatus : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<quint64>("entries");
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("nothing yet") << quint64(0) << quint64(0) << QByteArray() << QString();
        QTest::newRow("in a folder")
            << quint64(123456) << quint64(1234567890) << QByteArray("/usr/share/doc")
            << QStringLiteral(" \u2014 /usr/share/doc");
        QTest::newRow("beyond int64")
            << quint64(1) << ~quint64(0) << QByteArray("/a") << QStringLiteral(" \u2014 /a");
    }
    void text()
    {
        QFETCH(quint64, entries);
        QFETCH(quint64, bytes);
        QFETCH(QByteArray, folder);
        QFETCH(QString, suffix);
        ScanProgress::Sample sample;
        sample.entries = entries;
        sample.bytes = bytes;
        sample.folder = folder.toStdString();
        // Cast straight to signed, ~0 would become -1, so the count is capped first:
        // 18446744073709551615 becomes 9223372036854775807, while 1234567890 stays as it is.
        const auto shown = std::int64_t(std::min<quint64>(bytes, quint64(INT64_MAX)));
        QCOMPARE(
            scanProgressText(sample),
            QStringLiteral("Scanning: %1 entries, %2")
                    .arg(QLocale().toString(entries), QString::fromStdString(formatBytes(shown))) +
                suffix);
    }

    // While a scan runs, the status line of a Map made before it and of one opened during
    // it counts what the scan found; once it ends, both show the result's line again (this
    // scan finds nothing).
    void statusLineFollowsTheScan()
    {
        CapturedStdout out;
        AppData appData;
        std::latch release(1);
        // Entering sub and measuring f make the two entries expected below; the folder shown stays
        // the one entered, /data/sub, not the file's path.
        ScanController control(appData, [&](std::string_view folder, ScanObserver& observer) {
            observer.enteringDirectory(std::string(folder) + "/sub", "sub");
            observer.measuringFile(std::string(folder) + "/sub/f", "f");
            observer.counted(2048);
            // Keeps the scan from ending while the windows are compared; otherwise the result's
            // line could replace the counts first.
            release.wait();
            return ScanController::Result();
        });
        const MapSource source{appData, control, {}};
        MapWindow before(source, {});
        control.startScan(fileUrlFromPath("/data"));
        MapWindow during(source, {});
        ScanProgress::Sample reached;
        reached.entries = 2;
        reached.bytes = 2048;
        reached.folder = "/data/sub";
        QTRY_COMPARE(statusLine(before), scanProgressText(reached));
        QTRY_COMPARE(statusLine(during), scanProgressText(reached));
        // Set up before the latch opens, so the completion cannot be emitted unobserved.
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        release.count_down();
        QVERIFY(completed.wait());
        QCOMPARE(statusLine(before), QStringLiteral("No scan result yet"));
        QCOMPARE(statusLine(during), QStringLiteral("No scan result yet"));
        // The scan function uses the latch by reference, so the test stays until no background
        // work is left.
        QTRY_COMPARE(BackgroundWork::running(), 0);
    }
};

QTEST_MAIN(TestScanProgressStatus)
#include "tst_scanprogressstatus.moc"
