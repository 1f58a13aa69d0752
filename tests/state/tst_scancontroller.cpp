// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "CapturedStdout.h"
#include "ChildTestRun.h"
#include "FakeScans.h"
#include "FileUrl.h"
#include "FolderScanner.h"
#include "HangingMount.h"
#include "ScanController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>

using namespace std::string_literals;

namespace {

QUrl url(const std::string& path)
{
    return fileUrlFromPath(path);
}

const QStringList kJobLines{"Scanning directory sub...", "Scanning file f...",
                            "Scanning file late..."};

} // namespace

class TestScanController : public QObject
{
    Q_OBJECT

private:
    // The change signals a window reacts to, in arrival order.
    static QStringList* logSignals(AppData& appData, ScanController& control)
    {
        auto* log = new QStringList;
        auto note = [log](const char* name) { return [log, name] { *log << name; }; };
        QObject::connect(&appData, &AppData::scanInProgressChanged, &control,
                         note("scanInProgress"));
        QObject::connect(&appData, &AppData::currentDirectoryChanged, &control,
                         note("currentDirectory"));
        QObject::connect(&appData, &AppData::currentFileChanged, &control, note("currentFile"));
        QObject::connect(&appData, &AppData::selectedDirectorySizeChanged, &control,
                         note("selectedDirectorySize"));
        QObject::connect(&control, &ScanController::folderChanged, &control, note("folder"));
        QObject::connect(&control, &QObject::destroyed, &control, [log] { delete log; });
        return log;
    }

private slots:
    void cleanup()
    {
        if (!isTestChild()) // the child leaves its scan running on purpose
            QTRY_COMPARE(BackgroundWork::running(), 0);
    }

    // Idle -> Requested -> Scanning -> Result (or back to Idle for an absent result).
    void oneScanPassesThroughTheWindowStates_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("result") << qint64(4096);
        QTest::newRow("absent result") << qint64(-1);
    }
    void oneScanPassesThroughTheWindowStates()
    {
        QFETCH(qint64, size);
        AppData appData;
        appData.setSelectedDirectorySize(77);
        FakeScans scans;
        scans.script("/data", size, true);
        ScanController control(appData, scans.function());
        QStringList& log = *logSignals(appData, control);
        CapturedStdout out;

        control.startScan(url("/data")); // Requested: nothing has changed for the window
        QVERIFY(log.isEmpty());
        QVERIFY(control.folder() == nullptr);

        QVERIFY(scans.waitStarted("/data")); // Scanning
        QTRY_VERIFY(log.contains("currentFile"));
        QCOMPARE(log, (QStringList{"scanInProgress", "currentDirectory", "currentFile"}));
        QVERIFY(appData.scanInProgress());
        QCOMPARE(appData.currentDirectory(), url("/data/sub"));
        QVERIFY(control.folder() == nullptr);

        QSignalSpy completed(&control, &ScanController::scanCompleted);
        scans.release("/data");
        QVERIFY(completed.wait());
        QCOMPARE(log.mid(3),
                 (QStringList{"currentFile", "folder", "selectedDirectorySize", "scanInProgress"}));
        QCOMPARE(control.folder() != nullptr, size >= 0);
        QCOMPARE(appData.selectedDirectorySize(), std::max<qint64>(size, 0));
        QVERIFY(!appData.scanInProgress());
        QCOMPARE(out.lines(), kJobLines + QStringList({"async start", "async stop"}));
    }

    void beginKeepsTheResultAndRescanClearsIt()
    {
        AppData appData;
        appData.setSelectedDirectory(url("/data"));
        FakeScans scans;
        scans.script("/data", 10);
        ScanController control(appData, scans.function());
        const ScanController::Result previous = FakeScans::treeOfSize("/old", 5);
        control.setFolder(previous, "/old");
        CapturedStdout out;
        QSignalSpy completed(&control, &ScanController::scanCompleted);

        control.beginScan();
        QVERIFY(control.folder() == previous);
        QVERIFY(completed.wait());

        control.setFolder(previous, "/old");
        control.rescanFolder();
        QVERIFY(control.folder() == nullptr);
        QVERIFY(completed.wait());
        QCOMPARE(scans.requested(), (QStringList{"/data", "/data"}));
        QCOMPARE(control.folder()->root().size(), 10);
    }

    void aScanWithoutMemoryOrThreadsEndsWithASentence_data()
    {
        QTest::addColumn<bool>("memory");
        QTest::newRow("out of memory") << true;
        QTest::newRow("no thread") << false;
    }

    // A walk that cannot get memory or a thread throws; the job must not take the process
    // with it: the scan completes with no result and the window is told why.
    void aScanWithoutMemoryOrThreadsEndsWithASentence()
    {
        QFETCH(bool, memory);
        AppData appData;
        auto walk = [memory](std::string_view, ScanObserver&, const ScanOptions&,
                             const std::atomic<bool>&) -> ScanController::Result {
            if (memory)
                throw std::bad_alloc();
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        };
        ScanController control(appData, ScanController::StoppableScan(walk));
        const ScanController::Result previous = FakeScans::treeOfSize("/old", 5);
        control.setFolder(previous, "/old");
        CapturedStdout out;
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        QSignalSpy failed(&control, &ScanController::scanFailed);
        control.startScan(url("/data"));
        QVERIFY(completed.wait());
        QCOMPARE(failed.count(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(memory ? "out of memory" : "ended"), qPrintable(message));
        QVERIFY(!control.isRunning());
        QVERIFY(!appData.scanInProgress());
        QVERIFY(control.folder() == nullptr);
    }

    // Several opened scan files show under a name, which is no folder to scan again.
    void rescanLeavesResultsWithoutAFolder()
    {
        AppData appData;
        appData.setSelectedDirectory(url("2 scans"));
        FakeScans scans;
        ScanController control(appData, scans.function());
        const ScanController::Result opened = FakeScans::treeOfSize("2 scans", 5);
        control.setFolder(opened, "2 scans");
        control.rescanFolder();
        QVERIFY(control.folder() == opened);
        QVERIFY(scans.requested().isEmpty());
    }

    // Two requests whose scans finish in either order: the later request's result stays,
    // and the earlier job neither lowers the flag under the later one nor writes progress.
    void latestRequestWins_data()
    {
        QTest::addColumn<bool>("olderFinishesFirst");
        QTest::newRow("older finishes first") << true;
        QTest::newRow("newer finishes first") << false;
    }
    void latestRequestWins()
    {
        QFETCH(bool, olderFinishesFirst);
        AppData appData;
        FakeScans scans;
        scans.script("/older", 111, true);
        scans.script("/newer", 222, true);
        ScanController control(appData, scans.function());
        CapturedStdout out;
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        control.startScan(url("/older"));
        QVERIFY(scans.waitStarted("/older"));
        control.startScan(url("/newer"));
        QVERIFY(scans.waitStarted("/newer"));

        auto asyncStops = [&out] { return out.lines().count("async stop"); };
        scans.release(olderFinishesFirst ? "/older" : "/newer");
        QTRY_COMPARE(asyncStops(), 1);
        if (olderFinishesFirst) {
            QVERIFY(control.folder() == nullptr);
            QVERIFY(appData.scanInProgress());
            QCOMPARE(completed.count(), 0);
        }
        scans.release(olderFinishesFirst ? "/newer" : "/older");
        QTRY_COMPARE(asyncStops(), 2);
        QCOMPARE(completed.count(), 1);
        QVERIFY(control.folder() != nullptr);
        QCOMPARE(control.folder()->root().nameBytes(), "/newer");
        QCOMPARE(appData.selectedDirectorySize(), 222);
        QVERIFY(!appData.scanInProgress());
        QCOMPARE(appData.currentFile(), url("/newer/late"));
        QCOMPARE(out.lines().count("async start"), 2);
    }

    // A scan that runs until it is stopped, by each path: Stop Scan, a newer request, the
    // window closing. The stopped scan ends as one without a result.
    void stoppingEndsTheScan_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop") << "stop";
        QTest::newRow("newer request") << "newer";
        QTest::newRow("window closed") << "closed";
    }
    void stoppingEndsTheScan()
    {
        QFETCH(QString, how);
        AppData appData;
        CapturedStdout out;
        auto untilStopped = [](std::string_view folder, ScanObserver&, const ScanOptions&,
                               const std::atomic<bool>& stop) -> ScanController::Result {
            if (folder == "/quick")
                return FakeScans::treeOfSize(folder, 5);
            while (!stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return nullptr;
        };
        auto control =
            std::make_unique<ScanController>(appData, ScanController::StoppableScan(untilStopped));
        control->startScan(url("/huge"));
        QTRY_VERIFY(appData.scanInProgress());
        if (how == "stop")
            control->stopScan();
        else if (how == "newer")
            control->startScan(url("/quick"));
        else
            control.reset();
        QTRY_COMPARE(BackgroundWork::running(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!appData.scanInProgress());
        if (!control)
            return;
        QTRY_COMPARE(out.lines().count("async stop"), how == "newer" ? 2 : 1);
        QCOMPARE(out.lines().count("async start"), how == "newer" ? 2 : 1);
        QCOMPARE(appData.selectedDirectorySize(), how == "newer" ? 5 : 0);
        QCOMPARE(control->folder() != nullptr, how == "newer");
    }

    // Stop gives control back: a walk that notices hands over what it found (kept, marked
    // as stopped), a rescan brings back the result it replaced, and a walk stuck in the
    // kernel is left behind after the grace time. Either way the page names the selected
    // folder, Stop is no longer offered, and a new scan starts and finishes at once.
    void stopGivesControlBack_data()
    {
        QTest::addColumn<bool>("rescan");
        QTest::addColumn<bool>("stuck");
        QTest::addColumn<qint64>("size");  // of the result after the stop; -1: none
        QTest::addColumn<bool>("stopped"); // marked as a stopped walk's
        QTest::newRow("first scan: what was found stays") << false << false << 3LL << true;
        QTest::newRow("rescan: the result before it comes back") << true << false << 5LL << false;
        QTest::newRow("stuck walk: left behind, nothing found") << false << true << -1LL << false;
        QTest::newRow("stuck rescan: the result before it comes back")
            << true << true << 5LL << false;
    }
    void stopGivesControlBack()
    {
        QFETCH(bool, rescan);
        QFETCH(bool, stuck);
        QFETCH(qint64, size);
        QFETCH(bool, stopped);
        AppData appData;
        appData.setSelectedDirectory(url("/data"));
        CapturedStdout out;
        auto unstick = std::make_shared<std::atomic<bool>>(false);
        auto walk = [unstick, stuck](std::string_view folder, ScanObserver& observer,
                                     const ScanOptions&,
                                     const std::atomic<bool>& stop) -> ScanController::Result {
            if (folder == "/quick")
                return FakeScans::treeOfSize(folder, 9);
            observer.enteringDirectory("/data/deep/er", "er");
            while (!(stuck ? unstick->load() : stop.load()))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return FakeScans::treeOfSize(folder, 3); // what it had found
        };
        ScanController control(appData, ScanController::StoppableScan(walk));
        // A walk that answers must always be waited for, however busy the machine.
        control.setStopGrace(stuck ? ScanController::kStopGrace : std::chrono::minutes(1));
        QSignalSpy running(&control, &ScanController::runningChanged);
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        const ScanController::Result before = FakeScans::treeOfSize("/data", 5);
        control.setFolder(before, "/data");
        if (rescan)
            control.rescanFolder();
        else
            control.beginScan();
        QVERIFY(control.isRunning());
        QTRY_COMPARE(appData.currentDirectory(), url("/data/deep/er"));

        control.stopScan();
        QVERIFY(completed.wait());
        QVERIFY(!control.isRunning());
        QVERIFY(!appData.scanInProgress());
        QCOMPARE(running.count(), 2);
        QCOMPARE(control.folder() ? control.folder()->root().size() : -1, size);
        if (rescan)
            QCOMPARE(control.folder(), before);
        QCOMPARE(control.resultIsStopped(), stopped);
        QCOMPARE(appData.currentDirectory(), url("/data"));
        QCOMPARE(appData.selectedDirectorySize(), std::max<qint64>(size, 0));

        control.startScan(url("/quick"));
        QVERIFY(completed.wait());
        QCOMPARE(control.folder()->root().size(), 9);
        QVERIFY(!control.resultIsStopped());
        unstick->store(true); // the stuck walk ends late: its result is dropped
        QTRY_COMPARE(BackgroundWork::running(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(control.folder()->root().size(), 9);
        QCOMPARE(out.lines().count("async stop"), 2);
    }

    // A folder whose listing never returns (a FUSE file system that hangs): Stop gives
    // control back, the stuck walk is left behind, and another folder scans at once.
    void stopOnAHungFileSystem()
    {
        HangingMount mount(QStringLiteral(DUNMARROW_HANGFS));
        if (!mount.whyNot().isEmpty())
            QSKIP(qPrintable(mount.whyNot()));
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.path() + "/x"));
        AppData appData;
        appData.setSelectedDirectory(QUrl::fromLocalFile(mount.folder()));
        CapturedStdout out;
        ScanController control(appData,
                               ScanController::StoppableScan(
                                   [](std::string_view folder, ScanObserver& observer,
                                      const ScanOptions& options, const std::atomic<bool>& stop) {
                                       return scanFolder(folder, observer, options, &stop);
                                   }));
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        control.beginScan();
        QTRY_COMPARE(appData.currentDirectory(), QUrl::fromLocalFile(mount.folder() + "/stuck"));
        QElapsedTimer timer;
        timer.start();
        control.stopScan();
        QVERIFY(completed.wait());
        std::fprintf(stderr, "Stop gave control back after %lld ms\n", timer.elapsed());
        QVERIFY(!appData.scanInProgress());
        QVERIFY(!control.isRunning());
        QCOMPARE(appData.currentDirectory(), QUrl::fromLocalFile(mount.folder()));

        control.startScan(QUrl::fromLocalFile(other.path()));
        QVERIFY(completed.wait());
        QVERIFY(control.folder());
        QCOMPARE(control.folder()->root().childCount(), 1u);
    }

    // The measures are read when a scan starts.
    void scanTakesTheMeasuresOfItsStart()
    {
        AppData appData;
        CapturedStdout out;
        auto seen = std::make_shared<std::atomic<bool>>(false);
        ScanController control(appData,
                               ScanController::StoppableScan(
                                   [seen](std::string_view folder, ScanObserver&,
                                          const ScanOptions& options, const std::atomic<bool>&) {
                                       seen->store(options.diskUsage);
                                       return FakeScans::treeOfSize(folder, 1);
                                   }));
        ScanOptions options;
        options.diskUsage = true;
        control.setOptionsSource([options] { return options; });
        QSignalSpy completed(&control, &ScanController::scanCompleted);
        control.startScan(url("/data"));
        QTRY_COMPARE(completed.count(), 1);
        QVERIFY(seen->load());
    }

    // Closing the window mid-scan neither waits for the scan nor lets it touch the state
    // afterwards; the shared state no longer shows a scan in progress.
    void controllerDestroyedWhileItsJobRuns()
    {
        AppData appData;
        FakeScans scans;
        scans.script("/data", 10, true);
        CapturedStdout out;
        auto control = std::make_unique<ScanController>(appData, scans.function());
        control->startScan(url("/data"));
        QVERIFY(scans.waitStarted("/data"));
        QTRY_VERIFY(appData.scanInProgress());
        QCoreApplication::processEvents();

        control.reset(); // must not wait: the job is blocked until released below
        QVERIFY(!appData.scanInProgress());
        scans.release("/data");
        QTRY_COMPARE(BackgroundWork::running(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(appData.currentFile(), url("/data/sub/f"));
        QVERIFY(!out.lines().contains("async start"));
    }

    // The process ends while a scan still runs: no abort, no hang, a clean exit status.
    void processExitsWhileAScanRuns()
    {
        if (!isTestChild()) {
            const ChildTestOutcome outcome = runTestInChild({});
            QVERIFY(outcome.started);
            QVERIFY2(outcome.exitCode == 0, outcome.output.constData());
            QVERIFY2(!outcome.output.contains("Destroyed while"), outcome.output.constData());
            return;
        }
        static AppData* appData = new AppData;   // outlives the scan, like the application's
        static FakeScans* scans = new FakeScans; // the gate is never opened
        scans->script("/forever", 1, true);
        ScanController control(*appData, scans->function());
        control.startScan(url("/forever"));
        QVERIFY(scans->waitStarted("/forever"));
    }
};

QTEST_GUILESS_MAIN(TestScanController)
#include "tst_scancontroller.moc"
