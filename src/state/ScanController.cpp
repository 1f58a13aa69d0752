// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanController.h"

#include "AppDataScanObserver.h"
#include "FileUrl.h"
#include "PrintLine.h"
#include "ScanJobLink.h"
#include "ThreadCourier.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> s_runningJobs{0};

// Scans yield to interactive work: the thread's nice value is raised by 10 (Linux keeps
// one per thread). Failure leaves the priority as it is.
void lowerThreadPriority()
{
    const auto thread = id_t(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(nice + 10, 19));
    ::pthread_setname_np(::pthread_self(), "dunmarrow-scan");
}

using Deliver = void (*)(ThreadCourier& courier, ScanController* controller, quint64 generation,
                         ScanController::Result result);

struct ScanJob
{
    std::shared_ptr<ScanJobLink> link;
    ScanController::StoppableScan scan;
    ScanOptions options;
    std::shared_ptr<const std::atomic<bool>> stop;
    quint64 generation;
    std::string folder;
    ScanController* controller; // touched only on its own thread, through the courier
    Deliver deliver; // posts the completion to the controller; called under the link lock

    void operator()()
    {
        run();
        s_runningJobs.fetch_sub(1);
    }

    void run()
    {
        lowerThreadPriority();
        link->writeIfLatest(generation, [this](AppData& appData) {
            appData.setScanInProgress(true);
            link->flagRaised = true;
        });
        AppDataScanObserver observer(link, generation);
        ScanController::Result result = scan(folder, observer, options, *stop);
        std::lock_guard lock(link->mutex);
        if (link->courier != nullptr)
            deliver(*link->courier, controller, generation, std::move(result));
    }
};

} // namespace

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
    : QObject(parent), m_appData(appData), m_scan(std::move(scan)),
      m_link(std::make_shared<ScanJobLink>(&appData, new ThreadCourier(this)))
{
}

ScanController::~ScanController()
{
    stopScan();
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

int ScanController::runningJobs()
{
    return s_runningJobs.load();
}

void ScanController::setFolder(Result folder)
{
    m_folder = std::move(folder);
    emit folderChanged();
}

void ScanController::startScan(const QUrl& folder)
{
    ScanJobLink& link = *m_link;
    quint64 generation = 0;
    {
        std::lock_guard lock(link.mutex);
        generation = ++link.latest;
    }
    Deliver deliver = [](ThreadCourier& courier, ScanController* controller, quint64 generation,
                         Result result) {
        courier.post([controller, generation, result = std::move(result)]() mutable {
            controller->complete(generation, std::move(result));
        });
    };
    stopScan(); // a superseded scan only costs time and memory
    m_stop = std::make_shared<std::atomic<bool>>(false);
    const ScanOptions options = m_options ? m_options() : ScanOptions{};
    s_runningJobs.fetch_add(1);
    try {
        std::thread(ScanJob{m_link, m_scan, options, m_stop, generation, pathFromFileUrl(folder),
                            this, deliver})
            .detach();
    } catch (const std::system_error& error) {
        s_runningJobs.fetch_sub(1);
        printLine({"Failed to start scan: ", error.what()});
        deliver(*link.courier, this, generation, nullptr);
    }
}

void ScanController::stopScan()
{
    if (m_stop)
        m_stop->store(true);
}

void ScanController::beginScan()
{
    startScan(m_appData.selectedDirectory());
}

void ScanController::rescanFolder()
{
    setFolder(nullptr);
    startScan(m_appData.selectedDirectory());
}

// Runs on the GUI thread, queued behind every notification the job's writes caused.
void ScanController::complete(quint64 generation, Result result)
{
    // What the job reported comes before its completion, even if still held back.
    m_appData.flushBackgroundNotifications();
    printLine("async start");
    bool latest = false;
    {
        ScanJobLink& link = *m_link;
        std::lock_guard lock(link.mutex);
        latest = generation == link.latest;
        if (latest)
            link.flagRaised = false;
    }
    if (latest) {
        setFolder(std::move(result));
        m_appData.setSelectedDirectorySize(m_folder ? m_folder->root().size() : 0);
        m_appData.setScanInProgress(false);
    }
    printLine("async stop");
    flushPrintedLines(); // a reader sees each scan's lines when it ends
    if (latest)
        emit scanCompleted();
}
