// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergedPartReader.h"

#include "FolderTree.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

namespace {

// Passes events on until `stop` is raised.
class Stoppable final : public ScanFileEvents
{
public:
    Stoppable(ScanFileEvents& events, const std::atomic<bool>& stop)
        : m_events(events), m_stop(stop)
    {
    }
    bool header(const ScanFileHeader& header) override { return m_events.header(header); }
    bool beginFolder(const ScanFileEntry& folder) override
    {
        return !stopped() && m_events.beginFolder(folder);
    }
    bool entry(const ScanFileEntry& file) override { return !stopped() && m_events.entry(file); }
    bool endFolder() override { return !stopped() && m_events.endFolder(); }
    [[nodiscard]] std::string stopReason() const override
    {
        return stopped() ? "reading was stopped" : m_events.stopReason();
    }

private:
    [[nodiscard]] bool stopped() const { return m_stop.load(std::memory_order_relaxed); }

    ScanFileEvents& m_events;
    const std::atomic<bool>& m_stop;
};

} // namespace

// Takes a part's export buffers as its job's chunks, waiting while the job holds enough,
// and gives back a spare buffer.
class MergedPartReader::ChunkSink final : public NcduJsonWriter::BufferSink
{
public:
    ChunkSink(MergedPartReader& owner, Job& job) : m_owner(owner), m_job(job) {}

    std::unique_ptr<char[]> exchange(std::unique_ptr<char[]> full, std::size_t used) override
    {
        std::unique_lock lock(m_owner.m_mutex);
        // The part the merge waits for only waits for the merge; the others also wait while
        // all parts together hold what the threads may hold.
        m_owner.m_changed.wait(lock, [&] {
            return m_job.stop.load() ||
                   (m_job.queued < m_owner.m_aheadBytes &&
                    (&m_job == m_owner.m_current || m_owner.m_queued < m_owner.m_heldBytes));
        });
        if (m_job.stop.load()) {
            errno = ECANCELED;
            return nullptr;
        }
        m_owner.m_holding += m_job.chunks.empty() ? 1 : 0;
        m_job.chunks.push_back({std::move(full), used});
        m_job.queued += used;
        m_owner.m_queued += used;
        const Job* current = m_owner.m_current;
        m_owner.m_peakAhead = std::max(m_owner.m_peakAhead,
                                       m_owner.m_holding - (current && !current->chunks.empty()));
        m_owner.m_changed.notify_all();
        // Buffers go round: fresh ones would be mapped, faulted in and unmapped each time.
        if (m_owner.m_spare.empty())
            return std::make_unique_for_overwrite<char[]>(kChunkBytes);
        std::unique_ptr<char[]> spare = std::move(m_owner.m_spare.back());
        m_owner.m_spare.pop_back();
        return spare;
    }

private:
    MergedPartReader& m_owner;
    Job& m_job;
};

MergedPartReader::MergedPartReader(const ScanFileMerger& merger, const ScanOptions& options,
                                   ScanFileExport& exporter, StreamingExport& sink,
                                   unsigned threads, std::size_t aheadBytes)
    : m_merger(merger), m_options(options), m_exporter(exporter), m_sink(sink),
      m_aheadBytes(aheadBytes), m_heldBytes(std::max(1U, threads) * aheadBytes)
{
    const std::vector<std::size_t> parts = merger.partsHoldingNoOther();
    m_jobs = std::vector<Job>(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        m_jobs[i].part = parts[i];
        m_jobs[i].device = merger.deviceAbove(parts[i]);
    }
    // A thread the system refuses leaves its parts to the others, or to the caller, which
    // reads any part not begun itself (see splice()).
    for (unsigned i = 0; i < threads && i < m_jobs.size(); ++i) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

MergedPartReader::~MergedPartReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (Job& job : m_jobs)
            job.stop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

MergedPartReader::Job* MergedPartReader::nextJob()
{
    if (m_stopping)
        return nullptr;
    for (std::size_t n = 0; n < m_jobs.size(); ++n) {
        Job& job = m_jobs[(m_next + n) % m_jobs.size()];
        if (job.state == State::waiting) {
            m_next = std::size_t(&job - m_jobs.data()) + 1;
            return &job;
        }
    }
    return nullptr;
}

void MergedPartReader::work()
{
    for (;;) {
        Job* job = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (!(job = nextJob()))
                return;
            job->state = State::reading;
            m_changed.notify_all();
        }
        read(*job);
    }
}

void MergedPartReader::read(Job& job)
{
    std::string error;
    std::int64_t total = 0;
    try {
        ChunkSink chunks(*this, job);
        SilentScanObserver silent;
        StreamingExport sink(silent, {}, m_options);
        sink.openBody(chunks, kChunkBytes);
        ScanFileExport exporter(sink, m_options, job.device);
        exporter.keepFirstNames(&job.firstNames);
        Stoppable events(exporter, job.stop);
        error = m_merger.readPart(job.part, events);
        // A failed hand-over is a stop: then nothing of the part is used.
        if (error.empty() && !sink.finishBody())
            error = "reading was stopped";
        total = sink.total();
    } catch (const std::bad_alloc&) {
        error = "out of memory while reading it";
    }
    const std::lock_guard lock(m_mutex);
    job.error = std::move(error);
    job.total = total;
    if (job.state == State::reading)
        job.state = State::done;
    m_changed.notify_all();
}

std::size_t MergedPartReader::peakPartsAhead()
{
    const std::lock_guard lock(m_mutex);
    return m_peakAhead;
}

void MergedPartReader::waitUntilAllBegun()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return std::none_of(m_jobs.begin(), m_jobs.end(),
                            [](const Job& job) { return job.state == State::waiting; });
    });
}

bool MergedPartReader::splice(std::size_t index, std::string& error)
{
    std::unique_lock lock(m_mutex);
    // The jobs follow the parts' order.
    const auto at =
        std::lower_bound(m_jobs.begin(), m_jobs.end(), index,
                         [](const Job& job, std::size_t part) { return job.part < part; });
    Job* job = at != m_jobs.end() && at->part == index ? &*at : nullptr;
    if (!job || job->state == State::merged || job->state == State::cancelled)
        return false;
    if (job->state == State::waiting || job->device != m_exporter.device()) {
        // Not begun, or its export assumed another device: read here, and the threads go on
        // after it.
        job->state = job->state == State::waiting ? State::merged : State::cancelled;
        job->stop = true;
        m_holding -= job->chunks.empty() ? 0 : 1;
        for (Chunk& chunk : job->chunks)
            m_spare.push_back(std::move(chunk.bytes));
        job->chunks.clear();
        m_queued -= job->queued;
        job->queued = 0;
        m_next = std::size_t(job - m_jobs.data()) + 1;
        m_changed.notify_all();
        return false;
    }
    lock.unlock();
    return takeFrom(*job, error);
}

// Copies out what a thread makes of the part as it comes; false (and nothing written) where
// the merge must read the part itself.
bool MergedPartReader::takeFrom(Job& job, std::string& error)
{
    const std::uint64_t start = m_sink.position();
    m_sink.appendExported(",\n");
    std::unique_lock lock(m_mutex);
    m_current = &job;
    m_changed.notify_all(); // its thread may wait for room that others hold
    for (;;) {
        m_changed.wait(lock, [&] { return !job.chunks.empty() || job.state != State::reading; });
        if (job.chunks.empty())
            break;
        Chunk chunk = std::move(job.chunks.front());
        job.chunks.pop_front();
        m_holding -= job.chunks.empty() ? 1 : 0;
        job.queued -= chunk.size;
        m_queued -= chunk.size;
        m_changed.notify_all();
        lock.unlock();
        m_sink.appendExported({chunk.bytes.get(), chunk.size});
        lock.lock();
        m_spare.push_back(std::move(chunk.bytes));
    }
    job.state = State::merged;
    m_current = nullptr;
    if (!job.error.empty()) {
        error = job.error;
        return true;
    }
    if (job.total >= FolderNode::kMaxSize) { // a sum may have been capped: not exact here
        lock.unlock();
        m_sink.rewind(start);
        return false;
    }
    m_exporter.addExportedFolder(job.total, job.firstNames);
    job.firstNames = {};
    ++m_taken;
    return true;
}
