// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergedPartReader.h"

#include "FolderTree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

// A stdio stream whose writes become a job's chunks, waiting while the job holds enough.
class MergedPartReader::ChunkStream
{
public:
    ChunkStream(MergedPartReader& owner, Job& job) : m_owner(owner), m_job(job)
    {
        cookie_io_functions_t functions{};
        functions.write = &ChunkStream::write;
        m_file = ::fopencookie(this, "w", functions);
        if (m_file)
            std::setvbuf(m_file, nullptr, _IONBF, 0); // the writer buffers already
    }
    ~ChunkStream()
    {
        if (m_file)
            std::fclose(m_file);
    }
    ChunkStream(const ChunkStream&) = delete;
    ChunkStream& operator=(const ChunkStream&) = delete;

    [[nodiscard]] std::FILE* file() const { return m_file; }

private:
    static ssize_t write(void* cookie, const char* bytes, std::size_t size)
    {
        auto& stream = *static_cast<ChunkStream*>(cookie);
        MergedPartReader& owner = stream.m_owner;
        Job& job = stream.m_job;
        std::unique_lock lock(owner.m_mutex);
        owner.m_changed.wait(lock,
                             [&] { return job.stop.load() || job.queued < owner.m_aheadBytes; });
        if (job.stop.load()) {
            errno = ECANCELED;
            return -1;
        }
        // Buffers go round: fresh ones would be mapped, faulted in and unmapped each time.
        std::string chunk;
        if (!owner.m_spare.empty()) {
            chunk = std::move(owner.m_spare.back());
            owner.m_spare.pop_back();
        }
        chunk.assign(bytes, size);
        job.chunks.push_back(std::move(chunk));
        job.queued += size;
        owner.m_changed.notify_all();
        return ssize_t(size);
    }

    MergedPartReader& m_owner;
    Job& m_job;
    std::FILE* m_file = nullptr;
};

MergedPartReader::MergedPartReader(const ScanFileMerger& merger, const ScanOptions& options,
                                   ScanFileExport& exporter, StreamingExport& sink,
                                   unsigned threads, std::size_t aheadBytes)
    : m_merger(merger), m_options(options), m_exporter(exporter), m_sink(sink),
      m_aheadBytes(aheadBytes)
{
    const std::vector<std::size_t> parts = merger.partsHoldingNoOther();
    m_jobs = std::vector<Job>(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        m_jobs[i].part = parts[i];
        m_jobs[i].device = merger.deviceAbove(parts[i]);
    }
    for (unsigned i = 0; i < threads && i < m_jobs.size(); ++i)
        m_threads.emplace_back([this] { work(); });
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
    {
        ChunkStream stream(*this, job);
        SilentScanObserver silent;
        StreamingExport sink(silent, {}, m_options);
        if (!stream.file()) {
            error = "cannot buffer a part: out of memory";
        } else {
            sink.openBody(stream.file());
            ScanFileExport exporter(sink, m_options, job.device);
            exporter.keepFirstNames(&job.firstNames);
            Stoppable events(exporter, job.stop);
            error = m_merger.readPart(job.part, events);
            // A failed write here is a stop (then nothing is used) or memory running out.
            if (error.empty() && !sink.finishBody())
                error = "cannot buffer a part: out of memory";
            total = sink.total();
        }
    }
    const std::lock_guard lock(m_mutex);
    job.error = std::move(error);
    job.total = total;
    if (job.state == State::reading)
        job.state = State::done;
    m_changed.notify_all();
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
        for (std::string& chunk : job->chunks)
            m_spare.push_back(std::move(chunk));
        job->chunks.clear();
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
    for (;;) {
        m_changed.wait(lock, [&] { return !job.chunks.empty() || job.state != State::reading; });
        if (job.chunks.empty())
            break;
        std::string chunk = std::move(job.chunks.front());
        job.chunks.pop_front();
        job.queued -= chunk.size();
        m_changed.notify_all();
        lock.unlock();
        m_sink.appendExported(chunk);
        lock.lock();
        m_spare.push_back(std::move(chunk));
    }
    job.state = State::merged;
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
