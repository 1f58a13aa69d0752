// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileEventPipe.h"

#include <cstring>

// A record in a block: its kind; for a header, its index in m_headers; for a folder or a
// file, a word of flags (which numbers follow, and the entry's flags), the name's length
// and bytes, then the numbers that are not 0. Most entries take under 40 bytes, which keeps
// the blocks small enough to stay in the cores' caches.
namespace {

constexpr std::uint32_t kAsize = 1u << 0;
constexpr std::uint32_t kDsize = 1u << 1;
constexpr std::uint32_t kIno = 1u << 2;
constexpr std::uint32_t kDev = 1u << 3;
constexpr std::uint32_t kNlink = 1u << 4;
constexpr std::uint32_t kMtime = 1u << 5;
constexpr std::uint32_t kHasDev = 1u << 6;
constexpr std::uint32_t kSized = 1u << 7;
constexpr std::uint32_t kHasDsize = 1u << 8;
constexpr std::uint32_t kHasIno = 1u << 9;
constexpr std::uint32_t kHlnkc = 1u << 10;
constexpr std::uint32_t kReadError = 1u << 11;
constexpr std::uint32_t kNotreg = 1u << 12;
constexpr std::uint32_t kExcludedShift = 13; // three bits

constexpr std::size_t kMostRecordBytes = 1 + 2 * sizeof(std::uint32_t) + 6 * sizeof(std::uint64_t);

// The numbers a record holds where they are not 0, in record order, and the entry's own
// flags, each with its bit: the one list that writing and reading a record follow.
template <typename Entry, typename Visit> void forEachNumber(Entry& e, Visit visit)
{
    visit(e.asize, kAsize);
    visit(e.dsize, kDsize);
    visit(e.ino, kIno);
    visit(e.dev, kDev);
    visit(e.nlink, kNlink);
    visit(e.mtime, kMtime);
}

template <typename Entry, typename Visit> void forEachFlag(Entry& e, Visit visit)
{
    visit(e.hasDev, kHasDev);
    visit(e.sized, kSized);
    visit(e.hasDsize, kHasDsize);
    visit(e.hasIno, kHasIno);
    visit(e.hlnkc, kHlnkc);
    visit(e.readError, kReadError);
    visit(e.notreg, kNotreg);
}

std::uint32_t flagsOf(const ScanFileEntry& e)
{
    std::uint32_t flags = std::uint32_t(e.excluded) << kExcludedShift;
    const auto note = [&](const auto& value, std::uint32_t bit) { flags |= value ? bit : 0u; };
    forEachNumber(e, note);
    forEachFlag(e, note);
    return flags;
}

template <typename T> char* store(char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

template <typename T> const char* load(const char* at, T& value)
{
    std::memcpy(&value, at, sizeof value);
    return at + sizeof value;
}

char* storeEntry(char* at, const ScanFileEntry& e)
{
    const std::uint32_t flags = flagsOf(e);
    at = store(at, flags);
    at = store(at, std::uint32_t(e.name.size()));
    std::memcpy(at, e.name.data(), e.name.size());
    at += e.name.size();
    forEachNumber(e, [&](const auto& value, std::uint32_t bit) {
        if (flags & bit)
            at = store(at, value);
    });
    return at;
}

const char* loadEntry(const char* at, ScanFileEntry& e)
{
    std::uint32_t flags = 0;
    std::uint32_t nameBytes = 0;
    at = load(at, flags);
    at = load(at, nameBytes);
    e = ScanFileEntry{};
    e.name = std::string_view(at, nameBytes);
    at += nameBytes;
    forEachNumber(e, [&](auto& value, std::uint32_t bit) {
        if (flags & bit)
            at = load(at, value);
    });
    forEachFlag(e, [&](bool& value, std::uint32_t bit) { value = flags & bit; });
    e.excluded = ExcludedReason((flags >> kExcludedShift) & 7);
    return at;
}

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
    const std::size_t need = kMostRecordBytes + nameBytes;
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
    if (entry)
        at = storeEntry(at, *entry);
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
        case Kind::entry:
            at = loadEntry(at, entry);
            going = kind == Kind::entry ? m_events.entry(entry) : m_events.beginFolder(entry);
            break;
        case Kind::endFolder:
            going = m_events.endFolder();
            break;
        }
        if (!going)
            return false;
    }
    return true;
}
