// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileEntry.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Hands a scan file's events from the thread that reads them to `events` on a thread of its
// own, so that reading and what `events` does with them (an export formatting and writing
// its output) run side by side on two cores. Each event is copied, name and all, into
// blocks that pass through a small ring: memory stays at a few blocks whatever the size,
// and the reader waits when the other thread falls behind. `events` gets the events in the
// order given, as if it had been called directly.
//
// Threading: the ScanFileEvents functions and finish() are for one reading thread; `events`
// is called only on the pipe's thread until finish() or the destructor returns, which join
// it. A false from `events` stops the pipe: the next event returns false and stopReason()
// gives `events`' reason.
class ScanFileEventPipe final : public ScanFileEvents
{
public:
    explicit ScanFileEventPipe(ScanFileEvents& events);
    // Drops what was not handed over yet and ends the thread.
    ~ScanFileEventPipe() override;
    ScanFileEventPipe(const ScanFileEventPipe&) = delete;
    ScanFileEventPipe& operator=(const ScanFileEventPipe&) = delete;

    bool header(const ScanFileHeader& header) override;
    bool beginFolder(const ScanFileEntry& folder) override;
    bool entry(const ScanFileEntry& file) override;
    bool endFolder() override;
    [[nodiscard]] std::string stopReason() const override;

    // Waits until `events` has had every event; false when it stopped the pipe.
    [[nodiscard]] bool finish();

    static constexpr std::size_t kBlockBytes = 32 * 1024;
    static constexpr std::size_t kBlocks = 16;

private:
    enum class Kind : std::uint8_t
    {
        header,
        beginFolder,
        entry,
        endFolder
    };
    // The header's texts, owned, for the pipe's thread to see after the call.
    struct OwnedHeader
    {
        ScanFileHeader header;
        std::string progname;
        std::string format;
        std::string hostName;
    };
    struct Block
    {
        std::vector<char> bytes;
        std::size_t used = 0;
    };

    [[nodiscard]] bool put(Kind kind, const ScanFileEntry* entry);
    [[nodiscard]] bool handOver();
    void drain();
    [[nodiscard]] bool replay(const Block& block);

    ScanFileEvents& m_events;
    std::unique_ptr<Block> m_filling; // the reading thread's

    mutable std::mutex m_mutex; // guards what follows, up to m_thread
    std::condition_variable m_readyChanged;
    std::condition_variable m_freeChanged;
    std::deque<std::unique_ptr<Block>> m_ready;
    std::vector<std::unique_ptr<Block>> m_free;
    std::deque<OwnedHeader> m_headers; // stable addresses; read in order by the pipe's thread
    bool m_ended = false;              // nothing more will be handed over
    std::string m_stopReason;
    std::atomic<bool> m_stopped{false}; // `events` said stop, or the pipe is being dropped

    std::thread m_thread; // last: starts once the rest is built
};
