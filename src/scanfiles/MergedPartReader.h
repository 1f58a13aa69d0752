// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileExport.h"
#include "ScanFileMerger.h"
#include "ScanOptions.h"
#include "StreamingExport.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Reads the parts of a merge that hold no other part on threads of its own, ahead of the
// merge, each into the export bytes it makes at its place, so that parsing runs on every
// core while the merge only copies the bytes out in order (ScanFileMerger::PartSource).
//
// A part is exported apart as a folder on the device that the parts above it record
// (ScanFileMerger::deviceAbove()), with its own set of files with several names. splice()
// takes its bytes only where that export is exact in the merge: the device at its place is
// the one assumed (else the merge reads the part itself), and its total stayed below
// FolderNode::kMaxSize, so that no sum in it was capped (else the bytes are taken back and
// the merge reads the part itself). Files with several names met first in the part but
// already met before it in the merge are then taken off its total (addExportedFolder()).
// The bytes are those the merge would have written itself.
//
// Each thread takes the next part not taken yet, in the order of the parts' paths (which is
// the order the merge meets them in unless a part that holds them lists its folders
// otherwise); a part the merge reaches before any thread took it is read by the merge, and
// the threads go on after it. A part holds at most `aheadBytes` the merge has not copied
// out, and all parts together threads x aheadBytes, except the part the merge copies out
// now, which only waits for the merge: memory stays bounded whatever the sizes, and the
// merge never waits for a thread that waits for room.
//
// Threading: construct, splice() and destroy on the merge's thread; `exporter` and `sink`
// are used only there. The destructor stops the threads and joins them.
class MergedPartReader final : public ScanFileMerger::PartSource
{
public:
    static constexpr std::size_t kAheadBytes = std::size_t(32) << 20;

    MergedPartReader(const ScanFileMerger& merger, const ScanOptions& options,
                     ScanFileExport& exporter, StreamingExport& sink, unsigned threads,
                     std::size_t aheadBytes = kAheadBytes);
    ~MergedPartReader() override;
    MergedPartReader(const MergedPartReader&) = delete;
    MergedPartReader& operator=(const MergedPartReader&) = delete;

    [[nodiscard]] bool splice(std::size_t index, std::string& error) override;

    // How many parts splice() took from the threads (for tests and benchmarks).
    [[nodiscard]] std::size_t partsTaken() const { return m_taken; }
    // The most parts, other than the one splice() copies out, that held bytes at once (for
    // tests).
    [[nodiscard]] std::size_t peakPartsAhead();
    // Waits until the threads have begun every part (for tests: then splice() meets no part
    // that no thread took). Only while no part holds more than `aheadBytes`, or they wait.
    void waitUntilAllBegun();

private:
    enum class State : std::uint8_t
    {
        waiting,  // no one took it yet
        reading,  // a thread reads it
        done,     // a thread read it to its end (or failed)
        merged,   // the merge read it itself, or took what a thread made
        cancelled // the merge read it itself while a thread had it
    };
    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    struct Job
    {
        std::size_t part = 0; // index into the merger's parts
        State state = State::waiting;
        std::atomic<bool> stop{false}; // the thread reading it is to give up
        std::uint64_t device = 0;      // the device the part's export assumed above it
        std::deque<Chunk> chunks;
        std::size_t queued = 0; // bytes in `chunks`
        std::string error;
        std::int64_t total = 0;
        std::vector<ScanFileExport::FirstName> firstNames;
    };
    class ChunkSink;
    static constexpr std::size_t kChunkBytes = std::size_t(256) << 10;

    void work();
    void read(Job& job);
    [[nodiscard]] Job* nextJob(); // under m_mutex
    [[nodiscard]] bool takeFrom(Job& job, std::string& error);

    const ScanFileMerger& m_merger;
    const ScanOptions m_options;
    ScanFileExport& m_exporter;
    StreamingExport& m_sink;
    const std::size_t m_aheadBytes;
    const std::size_t m_heldBytes; // by all parts together: threads x aheadBytes
    std::size_t m_taken = 0;

    std::mutex m_mutex; // guards the jobs and what follows up to m_threads
    std::condition_variable m_changed;
    std::vector<Job> m_jobs;   // in the order of the parts' paths
    std::size_t m_next = 0;    // where the threads look for a part first
    std::size_t m_queued = 0;  // bytes in all jobs' chunks
    std::size_t m_holding = 0; // jobs with chunks
    std::size_t m_peakAhead = 0;
    const Job* m_current = nullptr;               // the part splice() copies out now
    std::vector<std::unique_ptr<char[]>> m_spare; // chunk buffers copied out, for reuse
    bool m_stopping = false;

    std::vector<std::thread> m_threads; // last: start once the rest is built
};
