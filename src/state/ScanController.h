// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderScanner.h"
#include "ResultStore.h"
#include "ScanProgress.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class QTimer;
class ScanJobLink;

// The scan control of one main window, which owns the window's result (its ResultStore). startScan
// runs one scan job on a low-priority worker thread and returns at once; the completion reaches the
// GUI thread queued behind every notification the job caused, prints "async start", stores the
// result, sets the total, lowers scanInProgress and prints "async stop". The latest request
// wins: the completion of an older job never replaces a newer result.
// GUI thread only (the job itself runs elsewhere).
//
// Each job is background work (BackgroundWork: a detached thread of its own, never joined)
// at a lower scheduling priority (nice + 10), so nothing ever waits for a job: not a new
// request, not the controller's destruction, not the end of the process. A superseded job
// (one started before the latest request) is stopped and writes nothing into AppData; its
// completion prints its "async start"/"async stop" pair and changes nothing else. Every request
// thus yields exactly one such pair, unless the controller is gone by then. A controller destroyed
// while its job has scanInProgress raised lowers it, so other windows sharing the state are not
// left showing a scan that nobody will finish.
//
// Progress: the job counts its entries, bytes and paths into a ScanProgress; the controller
// samples the latest job's every AppData::kBackgroundInterval and writes the paths that
// changed into currentDirectory and currentFile, once more before its completion and once
// when the controller goes, so the GUI thread is never woken per entry. A superseded job's
// progress is not sampled.
//
// Stopping: each job has a stop flag that the walk checks between entries. A newer request
// and the controller's destruction raise the running job's flag; that job is superseded.
// stopScan() raises it too and gives control back within kStopGrace: a walk that notices
// in time returns what it found so far, which becomes the result, marked as stopped
// (resultIsStopped()); a walk that does not (blocked in the kernel on a hung file system)
// is abandoned: its job is superseded, its thread left behind, and the scan completes at
// once without a result. Stopping a rescan brings back the result shown before it instead.
// After a stop, currentDirectory names the selected folder again. A new scan can start at
// once either way.
class ScanController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanController)

public:
    using Result = std::shared_ptr<const FolderTree>;
    // The walk the job runs; scanFolder in production, a stand-in in tests.
    using ScanFunction = std::function<Result(std::string_view folder, ScanObserver& observer)>;
    // A walk that applies the measures and ends early once `stop` is raised (any thread).
    using StoppableScan =
        std::function<Result(std::string_view folder, ScanObserver& observer,
                             const ScanOptions& options, const std::atomic<bool>& stop)>;

    ScanController(AppData& appData, ScanFunction scan, QObject* parent = nullptr);
    ScanController(AppData& appData, StoppableScan scan, QObject* parent = nullptr);
    // Does not wait for a running job: the job keeps what it needs alive and its
    // completion is dropped once the controller is gone.
    ~ScanController() override;

    // The owner of the result, which applies every edit of it.
    [[nodiscard]] ResultStore& results() const { return *m_results; }
    // The result: nullptr while there is none.
    [[nodiscard]] const Result& folder() const { return m_results->tree(); }
    // The path (raw bytes) the result was scanned at (ResultStore::rootPath).
    [[nodiscard]] const std::string& folderPath() const { return m_results->rootPath(); }
    using Origin = ResultStore::Origin;
    // A new result scanned at `path` (for scan files, the root they name).
    void setFolder(Result folder, std::string path, Origin origin = Origin::Walk);
    [[nodiscard]] Origin origin() const { return m_results->origin(); }
    [[nodiscard]] bool resultIsStopped() const
    {
        return folder() && origin() == Origin::StoppedWalk;
    }
    // A scan of this controller is on its way (from the request to its completion).
    [[nodiscard]] bool isRunning() const { return m_running; }

    // How long stopScan() waits for the walk to hand over what it found.
    static constexpr std::chrono::milliseconds kStopGrace{50};
    // Another grace time (tests that must not depend on the machine's speed).
    void setStopGrace(std::chrono::milliseconds grace);

    void startScan(const QUrl& folder);
    void beginScan(); // startScan(selectedDirectory)
    // Empties the slot, then startScan(selectedDirectory); does nothing when the selected
    // folder is a name rather than an absolute path (several opened scan files).
    void rescanFolder();
    // Ends the running scan, if any (see Stopping above); within kStopGrace.
    void stopScan();
    // Whether the latest request's job is still on its way (until its completion).
    [[nodiscard]] bool scanning() const;
    // The latest request's progress, nullptr before the first; a window samples it.
    [[nodiscard]] std::shared_ptr<const ScanProgress> progress() const { return m_progress; }
    // Where each scan takes its measures from, read on the GUI thread when it starts;
    // the defaults when none is set.
    void setOptionsSource(std::function<ScanOptions()> source) { m_options = std::move(source); }
    // The measures a scan started now would take.
    [[nodiscard]] ScanOptions currentOptions() const
    {
        return m_options ? m_options() : ScanOptions{};
    }

signals:
    // A new result, or none (ResultStore::replaced); edits come as ResultStore::edited.
    void folderChanged();
    // A new request's job is on its way; progress() is now that job's.
    void scanStarted();
    // After the completion of the latest request has been applied (tests and benchmarks
    // wait for it); not emitted for a superseded job.
    void scanCompleted();
    // isRunning() changed.
    void runningChanged(bool running);
    // The latest request's scan could not go on: no memory or no thread could be had.
    // Emitted after scanCompleted(), with a sentence for the user; the result is none.
    void scanFailed(const QString& message);

private:
    struct Job;

    void start(const QUrl& folder);
    void raiseStop();
    void complete(quint64 generation, Result result, const QString& failure = {});
    void finish(Result result);
    void abandonStoppedJob();
    void setRunning(bool running);
    void publishProgress();

    AppData& m_appData;
    StoppableScan m_scan;
    std::function<ScanOptions()> m_options;
    std::shared_ptr<std::atomic<bool>> m_stop; // the latest job's
    std::shared_ptr<ScanProgress> m_progress;  // the latest job's
    ScanProgress::Sample m_published;          // what publishProgress last wrote
    QTimer* m_sampler;                         // child
    QTimer* m_stopGrace;                       // child
    ResultStore* m_results;                    // child
    bool m_running = false;
    // What a rescan replaced: brought back when the rescan is stopped.
    std::optional<std::pair<Result, std::string>> m_beforeRescan;
    Origin m_beforeRescanOrigin = Origin::Walk;
    std::set<quint64> m_abandoned;       // jobs a stop gave up on: their completion is silent
    std::string m_latestPath;            // the latest job's folder
    std::shared_ptr<ScanJobLink> m_link; // shared with the running jobs
};
