// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileEventPipe.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<ScanFileEntry>, "entries are copied as bytes");

// A record in a block: its kind, then for a folder or a file the entry as bytes (its name
// view left empty) and the name's length and bytes; a header's index in m_headers follows
// its kind.
namespace {

constexpr std::size_t kEntryRecordBytes = 1 + sizeof(ScanFileEntry) + sizeof(std::size_t);

} // namespace

ScanFileEventPipe::ScanFileEventPipe(ScanFileEvents& events)
    : m_events(events), m_filling(std::make_unique<Block>())
{
    m_filling->bytes.resize(kBlockBytes);
    for (std::size_t i = 1; i < kBlocks; ++i) {
        m_free.push_back(std::make_unique<Block>());
        m_free.back()->bytes.resize(kBlockBytes);
    }
    m_thread = std::thread([this] { drain(); });
}

ScanFileEventPipe::~ScanFileEventPipe()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_stopped.store(true, std::memory_order_relaxed);
    }
    m_readyChanged.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

bool ScanFileEventPipe::header(const ScanFileHeader& header)
{
    std::size_t index = 0;
    {
        const std::lock_guard lock(m_mutex);
        OwnedHeader& owned = m_headers.emplace_back();
        owned.header = header;
        owned.progname = header.progname;
        owned.format = header.format;
        owned.hostName = header.hostName;
        owned.header.progname = owned.progname;
        owned.header.format = owned.format;
        owned.header.hostName = owned.hostName;
        index = m_headers.size() - 1;
    }
    if (!put(Kind::header, nullptr))
        return false;
    std::memcpy(m_filling->bytes.data() + m_filling->used, &index, sizeof index);
    m_filling->used += sizeof index;
    return true;
}

bool ScanFileEventPipe::beginFolder(const ScanFileEntry& folder)
{
    return put(Kind::beginFolder, &folder);
}

bool ScanFileEventPipe::entry(const ScanFileEntry& file)
{
    return put(Kind::entry, &file);
}

bool ScanFileEventPipe::endFolder()
{
    return put(Kind::endFolder, nullptr);
}

std::string ScanFileEventPipe::stopReason() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopReason.empty() ? ScanFileEvents::stopReason() : m_stopReason;
}

// Appends one record to the block being filled, handing that over first when the record
// does not fit. A header's index is appended by header() after this.
bool ScanFileEventPipe::put(Kind kind, const ScanFileEntry* entry)
{
    if (m_stopped.load(std::memory_order_relaxed))
        return false;
    const std::size_t nameBytes = entry ? entry->name.size() : 0;
    const std::size_t need = kEntryRecordBytes + nameBytes;
    Block* block = m_filling.get();
    if (block->bytes.size() - block->used < need) {
        if (!handOver())
            return false;
        block = m_filling.get();
        if (block->bytes.size() < need) // a name longer than a block
            block->bytes.resize(need);
    }
    char* at = block->bytes.data() + block->used;
    *at++ = char(kind);
    if (entry) {
        std::memcpy(at, entry, sizeof *entry);
        at += sizeof *entry;
        std::memcpy(at, &nameBytes, sizeof nameBytes);
        at += sizeof nameBytes;
        std::memcpy(at, entry->name.data(), nameBytes);
        at += nameBytes;
    }
    block->used = std::size_t(at - block->bytes.data());
    return true;
}

// Passes the filled block on and takes a free one, waiting for the pipe's thread to free
// one when all are in use.
bool ScanFileEventPipe::handOver()
{
    std::unique_lock lock(m_mutex);
    m_ready.push_back(std::move(m_filling));
    m_readyChanged.notify_one();
    m_freeChanged.wait(
        lock, [this] { return !m_free.empty() || m_stopped.load(std::memory_order_relaxed); });
    if (m_free.empty())
        return false;
    m_filling = std::move(m_free.back());
    m_free.pop_back();
    m_filling->used = 0;
    return true;
}

bool ScanFileEventPipe::finish()
{
    if (!m_stopped.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(m_mutex);
        if (m_filling && m_filling->used > 0)
            m_ready.push_back(std::move(m_filling));
        m_ended = true;
    }
    m_readyChanged.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard lock(m_mutex);
    return m_stopReason.empty() && m_ready.empty();
}

// The pipe's thread: replays each block as it comes, gives it back, and ends when the
// reading thread has ended and every block is replayed, or when the pipe stops.
void ScanFileEventPipe::drain()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_readyChanged.wait(lock, [this] {
            return !m_ready.empty() || m_ended || m_stopped.load(std::memory_order_relaxed);
        });
        if (m_stopped.load(std::memory_order_relaxed) || m_ready.empty())
            return;
        std::unique_ptr<Block> block = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        const bool going = replay(*block);
        lock.lock();
        if (!going) {
            m_stopReason = m_events.stopReason();
            m_stopped.store(true, std::memory_order_relaxed);
            m_freeChanged.notify_one();
            return;
        }
        m_free.push_back(std::move(block));
        m_freeChanged.notify_one();
    }
}

bool ScanFileEventPipe::replay(const Block& block)
{
    const char* at = block.bytes.data();
    const char* const end = at + block.used;
    ScanFileEntry entry;
    while (at < end) {
        const auto kind = Kind(*at++);
        bool going = true;
        switch (kind) {
        case Kind::header: {
            std::size_t index = 0;
            std::memcpy(&index, at, sizeof index);
            at += sizeof index;
            const ScanFileHeader* header = nullptr;
            {
                const std::lock_guard lock(m_mutex);
                header = &m_headers[index].header;
            }
            going = m_events.header(*header);
            break;
        }
        case Kind::beginFolder:
        case Kind::entry: {
            std::memcpy(&entry, at, sizeof entry);
            at += sizeof entry;
            std::size_t nameBytes = 0;
            std::memcpy(&nameBytes, at, sizeof nameBytes);
            at += sizeof nameBytes;
            entry.name = std::string_view(at, nameBytes);
            at += nameBytes;
            going = kind == Kind::entry ? m_events.entry(entry) : m_events.beginFolder(entry);
            break;
        }
        case Kind::endFolder:
            going = m_events.endFolder();
            break;
        }
        if (!going)
            return false;
    }
    return true;
}
