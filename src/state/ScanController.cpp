// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanController.h"

#include "AppDataScanObserver.h"
#include "BackgroundWork.h"
#include "FileUrl.h"
#include "PrintLine.h"
#include "ScanJobLink.h"
#include "ThreadCourier.h"

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <malloc.h>
#include <new>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace {

// Scans yield to interactive work: the thread's nice value is raised by 10 (Linux keeps
// one per thread). Failure leaves the priority as it is.
void lowerThreadPriority()
{
    const auto thread = id_t(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(nice + 10, 19));
}

} // namespace

// One request's scan, run as background work. Owns what it touches; reaches the controller
// only through the link, under its lock, so a controller that is gone is never touched.
struct ScanController::Job
{
    std::shared_ptr<ScanJobLink> link;
    StoppableScan scan;
    ScanOptions options;
    std::shared_ptr<const std::atomic<bool>> stop;
    std::shared_ptr<ScanProgress> progress;
    quint64 generation;
    std::string folder;
    ScanController* controller; // touched only on its own thread, through the courier

    void operator()()
    {
        lowerThreadPriority();
        link->writeIfLatest(generation, [this](AppData& appData) {
            appData.setScanInProgress(true);
            link->flagRaised = true;
        });
        Result result;
        QString failure;
        // What the walk held is freed as the exception leaves it, before the sentence is made.
        try {
            AppDataScanObserver observer(progress);
            result = scan(folder, observer, options, *stop);
        } catch (const std::bad_alloc&) {
            failure = ScanController::tr("The scan ran out of memory and was ended.");
        } catch (const std::system_error& error) {
            failure = ScanController::tr("The scan was ended: %1.")
                          .arg(QString::fromLocal8Bit(error.what()));
        }
        {
            std::lock_guard lock(link->mutex);
            if (link->courier != nullptr)
                deliver(*link->courier, controller, generation, std::move(result), failure);
        }
        // What a stopped walk gathered goes back to the system, not only to the allocator;
        // after the delivery, so the window need not wait for it.
        if (stop->load())
            ::malloc_trim(0);
    }

    static void deliver(ThreadCourier& courier, ScanController* controller, quint64 generation,
                        Result result, const QString& failure = {})
    {
        courier.post([controller, generation, result = std::move(result), failure]() mutable {
            controller->complete(generation, std::move(result), failure);
        });
    }
};

ScanController::ScanController(AppData& appData, ScanFunction scan, QObject* parent)
    : ScanController(
          appData,
          StoppableScan([scan = std::move(scan)](std::string_view folder, ScanObserver& observer,
                                                 const ScanOptions&, const std::atomic<bool>&) {
              return scan(folder, observer);
          }),
          parent)
{
}

ScanController::ScanController(AppData& appData, StoppableScan scan, QObject* parent)
    : QObject(parent), m_appData(appData), m_scan(std::move(scan)), m_sampler(new QTimer(this)),
      m_stopGrace(new QTimer(this)), m_results(new ResultStore(appData, this)),
      m_link(std::make_shared<ScanJobLink>(&appData, new ThreadCourier(this)))
{
    connect(m_results, &ResultStore::replaced, this, &ScanController::folderChanged);
    m_sampler->setInterval(AppData::kBackgroundInterval);
    connect(m_sampler, &QTimer::timeout, this, &ScanController::publishProgress);
    m_stopGrace->setSingleShot(true);
    m_stopGrace->setInterval(kStopGrace);
    connect(m_stopGrace, &QTimer::timeout, this, &ScanController::abandonStoppedJob);
}

ScanController::~ScanController()
{
    raiseStop();
    publishProgress(); // what the job reported while the controller lived reaches the state
    bool lowerFlag = false;
    {
        ScanJobLink& link = *m_link;
        std::lock_guard lock(link.mutex);
        link.appData = nullptr;
        link.courier = nullptr;
        lowerFlag = link.flagRaised;
    }
    if (lowerFlag)
        m_appData.setScanInProgress(false);
}

void ScanController::setFolder(Result folder, std::string path, Origin origin)
{
    m_results->replace(std::move(folder), std::move(path), origin);
}

void ScanController::startScan(const QUrl& folder)
{
    m_beforeRescan.reset();
    start(folder);
}

void ScanController::start(const QUrl& folder)
{
    ScanJobLink& link = *m_link;
    quint64 generation = 0;
    {
        std::lock_guard lock(link.mutex);
        generation = ++link.latest;
    }
    raiseStop(); // a superseded scan only costs time and memory
    m_stopGrace->stop();
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_progress = std::make_shared<ScanProgress>();
    m_published = {};
    m_sampler->start();
    m_latestPath = pathFromFileUrl(folder);
    setRunning(true);
    emit scanStarted();
    ScanOptions options = m_options ? m_options() : ScanOptions{};
    options.keepStopped = true; // a stopped scan's findings become the result
    if (!BackgroundWork::run(Job{m_link, m_scan, options, m_stop, m_progress, generation,
                                 pathFromFileUrl(folder), this},
                             "dunmarrow-scan")) {
        printLine("Failed to start scan: no thread could be started");
        Job::deliver(*link.courier, this, generation, nullptr,
                     tr("The scan could not start: the system refused a new thread."));
    }
}

bool ScanController::scanning() const
{
    return m_sampler->isActive();
}

void ScanController::raiseStop()
{
    if (m_stop)
        m_stop->store(true);
}

void ScanController::stopScan()
{
    if (!m_running || m_stopGrace->isActive())
        return;
    raiseStop();
    m_stopGrace->start();
}

// The walk did not hand over within the grace time: it is likely blocked in the kernel.
// Its job is superseded, so nothing it does later reaches AppData or the slot.
void ScanController::abandonStoppedJob()
{
    ScanJobLink& link = *m_link;
    {
        std::lock_guard lock(link.mutex);
        m_abandoned.insert(link.latest);
        ++link.latest;
        link.flagRaised = false;
    }
    m_sampler->stop();
    publishProgress();
    m_appData.flushBackgroundNotifications();
    printLine("async start");
    finish(nullptr);
    printLine("async stop");
    flushPrintedLines();
    emit scanCompleted();
}

void ScanController::setStopGrace(std::chrono::milliseconds grace)
{
    m_stopGrace->setInterval(grace);
}

void ScanController::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}

// GUI thread: writes the paths the latest job has reached since the last sample into
// AppData, the folder before the file as the walk writes them. Its raising of
// scanInProgress, posted before any path, is delivered first.
void ScanController::publishProgress()
{
    if (!m_progress)
        return;
    const ScanProgress::Sample now = m_progress->sample();
    const bool folder = now.folderWrites != m_published.folderWrites;
    const bool file = now.fileWrites != m_published.fileWrites;
    if (!folder && !file)
        return;
    m_appData.flushBackgroundNotifications();
    if (folder)
        m_appData.setCurrentDirectoryPath(now.folder);
    if (file)
        m_appData.setCurrentFilePath(now.file);
    m_published = now;
}

void ScanController::beginScan()
{
    startScan(m_appData.selectedDirectory());
}

void ScanController::rescanFolder()
{
    // Results opened from several scan files have a name ("2 scans"), not a folder; as a
    // path it would name a folder relative to the working directory.
    if (!pathFromFileUrl(m_appData.selectedDirectory()).starts_with('/'))
        return;
    const Origin origin = this->origin();
    std::pair<Result, std::string> before{folder(), folderPath()};
    m_results->clear();
    m_beforeRescan = std::move(before);
    m_beforeRescanOrigin = origin;
    start(m_appData.selectedDirectory());
}

// The latest request's end: its result, or after a stop what the walk found (nullptr when
// it was abandoned) or the result a rescan replaced.
void ScanController::finish(Result result)
{
    const bool stopped = m_stop && m_stop->load();
    if (stopped && m_beforeRescan)
        setFolder(std::move(m_beforeRescan->first), std::move(m_beforeRescan->second),
                  m_beforeRescanOrigin);
    else
        setFolder(std::move(result), m_latestPath, stopped ? Origin::StoppedWalk : Origin::Walk);
    m_beforeRescan.reset();
    m_appData.setScanInProgress(false);
    if (stopped) // the page names the folder a new Begin scans, not where the walk was
        m_appData.setCurrentDirectory(m_appData.selectedDirectory());
    setRunning(false);
}

// Runs on the GUI thread, queued behind every notification the job's writes caused.
void ScanController::complete(quint64 generation, Result result, const QString& failure)
{
    if (m_abandoned.erase(generation) > 0)
        return; // its pair of lines was printed when it was given up
    bool latest = false;
    {
        ScanJobLink& link = *m_link;
        std::lock_guard lock(link.mutex);
        latest = generation == link.latest;
        if (latest)
            link.flagRaised = false;
    }
    // What the job reported comes before its completion, even if still held back.
    if (latest) {
        m_stopGrace->stop();
        m_sampler->stop();
        publishProgress();
    }
    m_appData.flushBackgroundNotifications();
    printLine("async start");
    if (latest)
        finish(std::move(result));
    printLine("async stop");
    flushPrintedLines(); // a reader sees each scan's lines when it ends
    if (latest)
        emit scanCompleted();
    if (latest && !failure.isEmpty())
        emit scanFailed(failure);
}
