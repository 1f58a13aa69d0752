// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "CapturedStdout.h"
#include "FileUrl.h"
#include "FormatBytes.h"
#include "ScanController.h"
#include "ScanTitle.h"

#include <QLocale>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <latch>

class TestScanTitle : public QObject
{
    Q_OBJECT

private slots:
    void titleText_data()
    {
        QTest::addColumn<quint64>("entries");
        QTest::addColumn<quint64>("bytes");
        QTest::newRow("nothing yet") << quint64(0) << quint64(0);
        QTest::newRow("large") << quint64(123456) << quint64(1234567890);
        QTest::newRow("beyond int64") << quint64(1) << ~quint64(0);
    }
    void titleText()
    {
        QFETCH(quint64, entries);
        QFETCH(quint64, bytes);
        const auto shown = std::int64_t(std::min<quint64>(bytes, quint64(INT64_MAX)));
        QCOMPARE(scanProgressTitle(entries, bytes),
                 QStringLiteral("Dunmarrow \u2014 %1 items, %2")
                     .arg(QLocale().toString(entries), QString::fromStdString(formatBytes(shown))));
    }

    // While a scan runs the window's title counts what it found; when it ends the window
    // takes the content's title again.
    void windowTitleFollowsTheScan()
    {
        CapturedStdout out;
        AppData appData;
        std::latch release(1);
        QMainWindow window;
        auto* content = new QWidget;
        content->setWindowTitle(QStringLiteral("Own title"));
        window.setCentralWidget(content);
        ScanController control(appData, [&](std::string_view folder, ScanObserver& observer) {
            observer.enteringDirectory(std::string(folder) + "/sub", "sub");
            observer.measuringFile(std::string(folder) + "/sub/f", "f");
            observer.counted(2048);
            release.wait();
            return ScanController::Result();
        });
        new ScanTitle(control, content);
        control.startScan(fileUrlFromPath("/data"));
        QTRY_COMPARE(window.windowTitle(), scanProgressTitle(2, 2048));
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        release.count_down();
        QVERIFY(completed.wait());
        QCOMPARE(window.windowTitle(), QStringLiteral("Own title"));
        QTRY_COMPARE(BackgroundWork::running(), 0);
    }
};

QTEST_MAIN(TestScanTitle)
#include "tst_scantitle.moc"
