// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDataScanObserver.h"
#include "BackgroundWork.h"
#include "CapturedStdout.h"
#include "FileUrl.h"
#include "ScanController.h"

#include <QSignalSpy>
#include <QTest>
#include <latch>
#include <thread>

// Checks that scan progress can be read while it is still being written. One test drives an
// observer on its own thread while a second thread samples the shared counters. The other has a
// controller run a job that stops at a latch, reads the progress halfway, then lets the job end
// and compares the same object again.
class TestScanProgress : public QObject
{
    Q_OBJECT

private slots:
    // The observer counts every entry and the bytes of each counted file; a reader on
    // another thread sees whole paths and counters that only grow.
    void observerCountsEntriesAndBytes()
    {
        CapturedStdout out;
        auto progress = std::make_shared<ScanProgress>();
        std::atomic<bool> done{false};
        std::atomic<bool> consistent{true};
        std::thread reader([&] {
            quint64 last = 0;
            while (!done.load()) {
                const ScanProgress::Sample now = progress->sample();
                // The file is still empty when the reader runs before the first measuringFile().
                if (now.entries < last || !(now.file.empty() || now.file.starts_with("/d/f")))
                    consistent.store(false);
                last = now.entries;
            }
        });
        AppDataScanObserver observer(progress);
        observer.enteringDirectory("/d", "d");
        for (int i = 0; i < 1000; ++i) {
            observer.measuringFile("/d/f" + std::to_string(i), "f");
            observer.counted(3);
        }
        observer.counted(-1); // never lowers the count
        done.store(true);
        reader.join();
        // Checked only after join(): a failing QVERIFY returns at once, and destroying a joinable
        // std::thread ends the program.
        QVERIFY(consistent.load());
        const ScanProgress::Sample end = progress->sample();
        // One folder and 1000 files; counted() adds bytes but no entries.
        QCOMPARE(end.entries, quint64(1001));
        QCOMPARE(end.bytes, quint64(3000));
        QCOMPARE(end.folder, std::string("/d"));
        QCOMPARE(end.file, std::string("/d/f999"));
        QCOMPARE(end.fileWrites, quint64(1000));
    }

    // The controller hands out the latest request's progress, which holds what its job
    // counted once the job has completed.
    void controllerKeepsTheLatestJobsProgress()
    {
        CapturedStdout out;
        AppData appData;
        std::latch release(1);
        ScanController control(appData, [&](std::string_view folder, ScanObserver& observer) {
            observer.measuringFile(std::string(folder) + "/f", "f");
            observer.counted(4096);
            release.wait();
            return ScanController::Result();
        });
        QVERIFY(control.progress() == nullptr);
        QSignalSpy started(&control, &ScanController::scanStarted);
        control.startScan(fileUrlFromPath("/data"));
        QCOMPARE(started.count(), 1);
        const std::shared_ptr<const ScanProgress> progress = control.progress();
        QVERIFY(progress != nullptr);
        QTRY_COMPARE(appData.currentFile(), fileUrlFromPath("/data/f"));
        QCOMPARE(progress->bytes(), quint64(4096));
        // Made before the latch opens, so the signal cannot come before the spy listens.
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        release.count_down();
        QVERIFY(completed.wait());
        QCOMPARE(progress->entries(), quint64(1));
        QCOMPARE(control.progress(), progress);
        // The job holds this test's locals by reference, so background work must end before they
        // go.
        QTRY_COMPARE(BackgroundWork::running(), 0);
    }
};

// QTRY_COMPARE and QSignalSpy::wait() need the event handling of the QCoreApplication made here.
QTEST_GUILESS_MAIN(TestScanProgress)
#include "tst_scanprogress.moc"
