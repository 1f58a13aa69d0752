// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTree.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/random.h>
#include <unistd.h>

namespace {

// splitmix64's finaliser: a bijection on 64 bits, so distinct indices give distinct ids.
std::uint64_t mix(std::uint64_t z)
{
    // Both steps can be undone: XOR with a right shift of itself, and multiplication by an odd
    // number modulo 2^64. That is what makes the whole a bijection; an even multiplier would make
    // different inputs collide.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A folder's extras start with its child count.
constexpr std::size_t kChildCountBytes = sizeof(std::uint32_t);
// Every record holds its modification day between its name and its extras.
constexpr std::size_t kDayBytes = sizeof(std::uint16_t);

// Name lengths (and a folder's own figures) are stored as LEB128: one byte below 128, which
// nearly every name length is.
std::size_t putLength(char* out, std::size_t length)
{
    // Lowest 7 bits first, with the top bit set while more follow: 300 gives 0xAC (44 with the top
    // bit), then 0x02. The loop tests at its end so that 0 still takes one byte.
    std::size_t written = 0;
    do {
        const auto low = std::uint8_t(length & 0x7f);
        length >>= 7;
        out[written++] = char(low | (length != 0 ? 0x80 : 0));
    } while (length != 0);
    return written;
}

// Reads a LEB128 number from at most `room` bytes; returns the bytes it took, 0 when it is
// not complete within them or longer than 64 bits take (only a damaged file holds such).
std::size_t getLength(const char* in, std::size_t room, std::size_t& length)
{
    length = 0;
    // Ten bytes of 7 bits cover 64 bits, and the last shift is 7 * 9 = 63, so it stays below the
    // width of the number.
    const std::size_t most = std::min<std::size_t>(room, 10);
    for (std::size_t read = 0; read < most; ++read) {
        const auto byte = std::uint8_t(in[read]);
        length |= std::size_t(byte & 0x7f) << (7 * read);
        if (!(byte & 0x80))
            return read + 1;
    }
    // The bits gathered so far are dropped, so that a failed read leaves 0 rather than part of a
    // number.
    length = 0;
    return 0;
}

} // namespace

std::uint16_t ModifiedDay::fromSeconds(std::int64_t seconds)
{
    // Second 86,399 is day 0 and is stored as 1; second 86,400 is stored as 2. Negative times are
    // set to 0 first, so they too are stored as 1 and never as kUnknown.
    const std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : 0;
    return std::uint16_t(std::min<std::int64_t>(days + 1, UINT16_MAX));
}

ItemId FolderItem::id() const
{
    return m_tree->idOf(m_index);
}

std::string_view FolderItem::nameBytes() const
{
    // The view points into the tree's name arena and is valid only while the tree lives.
    return m_tree->name(m_tree->node(m_index));
}

std::int64_t FolderItem::size() const
{
    return m_tree->node(m_index).size();
}

bool FolderItem::isFolder() const
{
    return m_tree->node(m_index).isFolder();
}

std::uint16_t FolderItem::modifiedDay() const
{
    return m_tree->modifiedDay(m_tree->node(m_index));
}

std::uint32_t FolderItem::childCount() const
{
    return m_tree->childCount(m_tree->node(m_index));
}

FolderItem FolderItem::child(std::uint32_t row) const
{
    // Children lie side by side, so a row is just an offset from the first. Nothing is checked
    // here: the item must be a folder and `row` below its childCount().
    return FolderItem(m_tree, m_tree->node(m_index).firstChild + row);
}

std::vector<FolderItem> FolderItem::children() const
{
    const FolderNode& node = m_tree->node(m_index);
    std::vector<FolderItem> list;
    // This is 0 for a file, whose firstChild holds a figure and must not be used as an index.
    const std::uint32_t count = m_tree->childCount(node);
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        list.emplace_back(m_tree, node.firstChild + i);
    return list;
}

char* FolderTree::recordAt(std::uint64_t offset) const
{
    // Offset 1,048,586 is byte 10 of chunk 1. One pointer is enough for a whole record because
    // store() never lets a record cross a chunk's end.
    return m_names[offset / kNameChunkBytes].get() + offset % kNameChunkBytes;
}

FolderTree::RecordView FolderTree::recordView(const FolderNode& node) const
{
    // Gives the view of a damaged record a real address with length 0, rather than a null pointer.
    static constexpr char kNothing[1] = {};
    const std::uint64_t offset = node.nameOffset();
    const char* stored = recordAt(offset);
    // A record ends within its chunk and within the arena's used bytes.
    const std::size_t room =
        std::min<std::uint64_t>(kNameChunkBytes - offset % kNameChunkBytes,
                                m_nameBytes > offset ? m_nameBytes - offset : 0);
    std::size_t length = 0;
    const std::size_t prefix = getLength(stored, room, length);
    // The order of the tests keeps the unsigned subtractions from wrapping: the prefix is never
    // longer than `room`, and `length` is compared with what remains instead of being added to it,
    // since a damaged length may be huge.
    if (prefix == 0 || length > room - prefix || room - prefix - length < kDayBytes)
        return {kNothing, 0, 0, false};
    return {stored + prefix, length, room - prefix - length, true};
}

std::string_view FolderTree::name(const FolderNode& node) const
{
    const RecordView record = recordView(node);
    return {record.name, record.length};
}

char* FolderTree::extras(const FolderNode& node) const
{
    // The cast serves setChildren(), which writes a folder's child count into a record of its own
    // builder. Other callers must only read, as the chunk may be shared with another tree.
    return const_cast<char*>(extraSpan(node).data());
}

std::span<const char> FolderTree::extraSpan(const FolderNode& node) const
{
    const RecordView record = recordView(node);
    if (!record.fits)
        return {};
    // `fits` guarantees that the day is there, so the subtraction cannot wrap. The span runs on
    // into the records that follow; extrasNeeded() tells where this node's extras end.
    return {record.name + record.length + kDayBytes, record.after - kDayBytes};
}

std::uint16_t FolderTree::modifiedDay(const FolderNode& node) const
{
    const RecordView record = recordView(node);
    // Records start at any byte, so numbers in them are copied out with memcpy; reading through a
    // cast pointer could be misaligned.
    std::uint16_t day = 0;
    if (record.fits)
        std::memcpy(&day, record.name + record.length, sizeof day);
    return day;
}

std::uint32_t FolderTree::childCount(const FolderNode& node) const
{
    std::uint32_t count = 0;
    if (!node.isFolder())
        return count;
    const std::span<const char> extra = extraSpan(node);
    if (extra.size() >= sizeof count)
        std::memcpy(&count, extra.data(), sizeof count);
    return count;
}

namespace {

// The struct is stored with its padding: where 64-bit numbers are aligned to 8 bytes, its 20 bytes
// of members take 24, which makes 32 with the counted figure.
constexpr std::size_t kHardLinkBytes = sizeof(HardLink) + sizeof(std::int64_t);

// A folder's own figures at the start of `at`; the bytes they take, 0 when there are none
// or they are damaged.
std::size_t readOwnFigures(std::span<const char> at, std::uint8_t flags, EntryFigures* figures)
{
    if (!(flags & FolderNode::kOwnFigures))
        return 0;
    std::size_t apparent = 0;
    std::size_t disk = 0;
    // The second number starts where the first ends, so it can only be found by decoding the
    // first. 4096 is stored as 0x80 0x20, so a pair of them takes 4 bytes.
    const std::size_t first = getLength(at.data(), at.size(), apparent);
    const std::size_t second =
        first == 0 ? 0 : getLength(at.data() + first, at.size() - first, disk);
    // `figures` is left untouched here, so the caller keeps the zeros it started with.
    if (second == 0)
        return 0;
    // Callers that only need to step over the figures pass null.
    if (figures)
        *figures = {std::int64_t(apparent), std::int64_t(disk)};
    return first + second;
}

// The part of `extra` from `offset` on; empty when it has no such part.
std::span<const char> from(std::span<const char> extra, std::size_t offset)
{
    // An offset equal to the size gives an empty span; beyond it, subspan() would be undefined.
    return offset <= extra.size() ? extra.subspan(offset) : std::span<const char>();
}

} // namespace

std::optional<std::size_t> FolderTree::extrasNeeded(const FolderNode& node,
                                                    std::span<const char> extra)
{
    const std::uint8_t flags = node.flags();
    std::size_t needed = 0;
    if (!node.isFolder()) {
        // With both parts present and a 24-byte HardLink this is 32 + 8 = 40 bytes; a plain file
        // needs none.
        needed = (flags & FolderNode::kHardLinked ? kHardLinkBytes : 0) +
                 (flags & FolderNode::kOtherInExtras ? sizeof(std::int64_t) : 0);
    } else {
        const std::size_t own = readOwnFigures(from(extra, kChildCountBytes), flags, nullptr);
        // A result of 0 means either no figures or damaged ones; the flag tells the two apart.
        if ((flags & FolderNode::kOwnFigures) && own == 0)
            return std::nullopt;
        // A folder with 4 bytes of own figures and a device needs 4 + 4 + 8 = 16 bytes.
        needed =
            kChildCountBytes + own + (flags & FolderNode::kOtherDevice ? sizeof(std::uint64_t) : 0);
    }
    if (needed > extra.size())
        return std::nullopt;
    return needed;
}

std::size_t FolderTree::extraBytes(const FolderNode& node) const
{
    // Damaged extras count as 0 bytes, so copyNode() takes none of them over.
    return extrasNeeded(node, extraSpan(node)).value_or(0);
}

bool FolderTree::recordFits(const FolderNode& node) const
{
    // The first test covers the length, the name and the day, the second the extras that the flags
    // promise.
    return recordView(node).fits && extrasNeeded(node, extraSpan(node)).has_value();
}

EntryFigures FolderTree::ownFigures(const FolderNode& node) const
{
    EntryFigures figures;
    const std::uint8_t flags = node.flags();
    const std::span<const char> extra = extraSpan(node);
    if (node.isFolder()) {
        // When the folder has no stored figures, or damaged ones, both stay 0.
        readOwnFigures(from(extra, kChildCountBytes), flags, &figures);
        return figures;
    }
    // A repeated name has size 0 in its node, so its real figure comes from the extras, where
    // makeFile() put it after the HardLink.
    std::int64_t counted = node.size();
    if ((flags & FolderNode::kRepeatedName) && extra.size() >= kHardLinkBytes)
        std::memcpy(&counted, extra.data() + sizeof(HardLink), sizeof counted);
    std::int64_t other = 0;
    // The other figure follows the link data where there is any. When it is held in the node of a
    // tree that counts lengths, a firstChild of 8 stands for 8 * 512 = 4096 allocated bytes.
    const std::span<const char> otherAt =
        from(extra, flags & FolderNode::kHardLinked ? kHardLinkBytes : 0);
    // Lengths keep allocated bytes in 512-byte units, allocated bytes keep lengths.
    if (!(flags & FolderNode::kOtherInExtras))
        other = m_diskUsage ? std::int64_t(node.firstChild) : std::int64_t(node.firstChild) * 512;
    else if (otherAt.size() >= sizeof other)
        std::memcpy(&other, otherAt.data(), sizeof other);
    (m_diskUsage ? figures.disk : figures.apparent) = counted;
    (m_diskUsage ? figures.apparent : figures.disk) = other;
    return figures;
}

std::optional<HardLink> FolderTree::hardLink(const FolderNode& node) const
{
    // Folders must be ruled out first: kReadError uses the same bit as kHardLinked, so an
    // unreadable folder would otherwise pass for a linked file.
    if (node.isFolder() || !(node.flags() & FolderNode::kHardLinked))
        return std::nullopt;
    const std::span<const char> extra = extraSpan(node);
    if (extra.size() < sizeof(HardLink))
        return std::nullopt;
    HardLink link;
    std::memcpy(&link, extra.data(), sizeof link);
    return link;
}

std::optional<std::uint64_t> FolderTree::otherDevice(const FolderNode& node) const
{
    if (!node.isFolder() || !(node.flags() & FolderNode::kOtherDevice))
        return std::nullopt;
    const std::span<const char> own = from(extraSpan(node), kChildCountBytes);
    // Without stored figures readOwnFigures() returns 0, and the device follows the child count
    // directly.
    const std::span<const char> at = from(own, readOwnFigures(own, node.flags(), nullptr));
    // Stays 0 when the record is too short; the result still has a value then, since the flag says
    // there is a device.
    std::uint64_t device = 0;
    if (at.size() >= sizeof device)
        std::memcpy(&device, at.data(), sizeof device);
    return device;
}

std::array<std::uint64_t, 2> FolderTree::randomIdKey()
{
    std::array<std::uint64_t, 2> key{};
    auto* bytes = reinterpret_cast<char*>(key.data());
    std::size_t filled = 0;
    // getrandom() may deliver fewer bytes than asked for or be interrupted by a signal, so the
    // loop asks for the rest until the key is full.
    while (filled < sizeof(key)) {
        // Never waits for the kernel's pool at early boot: ids need to differ, not to be
        // unguessable, so the fallback below serves then.
        const ssize_t got = ::getrandom(bytes + filled, sizeof(key) - filled, GRND_NONBLOCK);
        if (got > 0)
            filled += std::size_t(got);
        else if (got < 0 && errno != EINTR)
            break;
    }
    if (filled == sizeof(key))
        return key;
    // No kernel source (a pool not yet ready, a kernel before 3.17, a sandbox that forbids
    // the call): the time, the process and a counter still keep this machine's trees apart.
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds since the epoch. Any random bytes already received stay in `key` and are mixed
    // in below.
    const auto seed = std::uint64_t(now.tv_sec) * 1'000'000'000ULL + std::uint64_t(now.tv_nsec);
    // The process id fills the upper half and the counter the lower, so two trees begun by one
    // process in the same nanosecond still get different keys. The counter is atomic because
    // several threads may build trees at once.
    return {mix(seed ^ key[0]), mix((std::uint64_t(::getpid()) << 32) ^ ++counter ^ key[1])};
}

ItemId FolderTree::idOf(std::uint32_t index) const
{
    // Each half differs for each index of one tree: XOR with a fixed key, and multiplication by an
    // odd number plus a fixed key, both keep distinct indices distinct, and so does mix().
    return {mix(m_idKey[0] ^ index), mix(m_idKey[1] + index * 0x9e3779b97f4a7c15ULL)};
}

std::size_t FolderTree::memoryBytes() const
{
    // Counts whole chunks, 512 KiB for nodes and 1 MiB for names, however full the last one is.
    // Chunks shared with another tree count in both.
    return m_nodes.size() * kNodesPerChunk * sizeof(FolderNode) + m_names.size() * kNameChunkBytes;
}

FolderTreeBuilder::FolderTreeBuilder() : m_tree(new FolderTree)
{
    m_tree->m_idKey = FolderTree::randomIdKey();
}

FolderTreeBuilder::FolderTreeBuilder(const FolderTree& base, std::size_t keep)
    : m_tree(new FolderTree)
{
    keep = std::min(keep, base.m_nodeCount);
    // Rounded up, so that a partly kept chunk is included: 32,769 nodes take 2 chunks, 0 nodes
    // take none.
    const std::size_t chunks = (keep + FolderTree::kNodesPerChunk - 1) / FolderTree::kNodesPerChunk;
    // With the same key, a node that keeps its index keeps its id.
    m_tree->m_idKey = base.m_idKey;
    m_tree->m_nodes.assign(base.m_nodes.begin(), base.m_nodes.begin() + std::ptrdiff_t(chunks));
    m_tree->m_nodeCount = keep;
    m_keptNodes = keep;
    // All the name chunks are shared, whatever `keep` is, because the kept nodes go on using their
    // old offsets.
    m_tree->m_names = base.m_names;
    // A tree read from a file may end its arena inside its last chunk, where the file ends;
    // that chunk is copied whole, so that every chunk of this tree spans kNameChunkBytes and
    // its records are bounded by the arena's end, which moves past it.
    const std::size_t tail = base.m_nameBytes % FolderTree::kNameChunkBytes;
    if (tail != 0 && !m_tree->m_names.empty()) {
        std::shared_ptr<char[]> whole(new char[FolderTree::kNameChunkBytes]());
        // Only the used bytes are read, as the source may end right after them; the rest of the
        // new chunk is zero.
        std::memcpy(whole.get(), m_tree->m_names.back().get(), tail);
        m_tree->m_names.back() = std::move(whole);
    }
    // Starts at a chunk border, so store() never writes into a chunk of the base: after two chunks
    // the next record goes to offset 2,097,152, even if the second was half empty.
    m_nameEnd = base.m_names.size() * FolderTree::kNameChunkBytes;
    m_sharedChunks.assign(chunks, true);
}

FolderNode* FolderTreeBuilder::ownChunk(std::size_t chunk)
{
    auto& nodes = m_tree->m_nodes;
    // Chunks past the end of m_sharedChunks were allocated by appendNode() and belong to this
    // builder already.
    if (chunk < m_sharedChunks.size() && m_sharedChunks[chunk]) {
        constexpr std::size_t bytes = FolderTree::kNodesPerChunk * sizeof(FolderNode);
        auto* copy = static_cast<FolderNode*>(std::malloc(bytes));
        if (!copy)
            throw std::bad_alloc();
        // Only the nodes kept from the base: its last chunk may end where its file ends.
        const std::size_t kept =
            std::min(FolderTree::kNodesPerChunk, m_keptNodes - chunk * FolderTree::kNodesPerChunk);
        // With 40,000 nodes kept, chunk 0 is copied in full and chunk 1 only for its 40,000 -
        // 32,768 = 7,232 nodes.
        std::memcpy(static_cast<void*>(copy), nodes[chunk].get(), kept * sizeof(FolderNode));
        // Replaces this tree's pointer only; the base still holds the old chunk. FreeChunk is
        // needed because the memory came from malloc.
        nodes[chunk] = std::shared_ptr<FolderNode[]>(copy, FolderTree::FreeChunk());
        m_sharedChunks[chunk] = false;
    }
    return nodes[chunk].get();
}

void FolderTreeBuilder::replaceNode(std::uint32_t index, const FolderNode& node)
{
    ownChunk(index / FolderTree::kNodesPerChunk)[index % FolderTree::kNodesPerChunk] = node;
}

FolderNode FolderTreeBuilder::makeNode(std::string_view name, bool isFolder, std::uint16_t day)
{
    // Reserves room for the child count, which setChildren() later writes in place. Without these
    // bytes it would overwrite whatever follows the record.
    static constexpr char kNoChildren[kChildCountBytes] = {};
    if (!isFolder)
        return store(name, day, {}, 0);
    return store(name, day, kNoChildren, FolderNode::kFolder);
}

FolderNode FolderTreeBuilder::makeFolder(std::string_view name, EntryFigures own,
                                         std::optional<std::uint64_t> device, std::uint16_t day)
{
    // The child count, set later; own figures as two LEB128 numbers: a folder's are small
    // (4096 twice is 4 bytes).
    char extra[kChildCountBytes + 2 * 10 + sizeof *device] = {};
    std::size_t bytes = kChildCountBytes;
    // A number takes 10 bytes at most, even a negative one turned unsigned, so the buffer holds
    // both figures and the device.
    bytes += putLength(extra + bytes, std::size_t(own.apparent));
    bytes += putLength(extra + bytes, std::size_t(own.disk));
    std::uint8_t flags = FolderNode::kFolder | FolderNode::kOwnFigures;
    if (device) {
        std::memcpy(extra + bytes, &*device, sizeof *device);
        bytes += sizeof *device;
        flags |= FolderNode::kOtherDevice;
    }
    return store(name, day, std::span<const char>(extra, bytes), flags);
}

FolderNode FolderTreeBuilder::makeFile(std::string_view name, EntryFigures figures,
                                       const HardLink* link, bool repeated, bool notRegular,
                                       std::uint16_t day)
{
    // The measure decides which figure is counted and how the other is packed, so
    // setCountsDiskUsage() must come before the first file. ownFigures() reads the record back by
    // the same flag.
    const bool disk = m_tree->m_diskUsage;
    const std::int64_t counted = disk ? figures.disk : figures.apparent;
    const std::int64_t other = disk ? figures.apparent : figures.disk;
    char extra[kHardLinkBytes + sizeof other];
    std::uint8_t flags = notRegular ? FolderNode::kNotRegular : 0;
    std::size_t extraBytes = 0;
    if (link) {
        std::memcpy(extra, link, sizeof *link);
        // Stored for first and repeated names alike, so that kHardLinked alone tells how long this
        // part is.
        std::memcpy(extra + sizeof *link, &counted, sizeof counted);
        extraBytes = kHardLinkBytes;
        flags |= FolderNode::kHardLinked | (repeated ? FolderNode::kRepeatedName : 0);
    }
    // The other figure fits the node nearly always: a length below 4 GiB, or allocated
    // bytes (whole 512-byte units) below 2 TiB.
    const std::int64_t compact = disk ? other : other / 512;
    // 4096 allocated bytes become 8. A value of 1000 is no multiple of 512 and would lose its
    // remainder, and a negative one would wrap, so both go to the extras in full.
    const bool fits =
        other >= 0 && compact <= std::int64_t(UINT32_MAX) && (disk || other % 512 == 0);
    if (!fits) {
        std::memcpy(extra + extraBytes, &other, sizeof other);
        extraBytes += sizeof other;
        flags |= FolderNode::kOtherInExtras;
    }
    FolderNode node = store(name, day, std::span<const char>(extra, extraBytes), flags);
    // A repeated name adds nothing to its folder's sum; ownFigures() finds the real figure in the
    // extras.
    node.setSize(link && repeated ? 0 : counted);
    node.firstChild = fits ? std::uint32_t(compact) : 0;
    return node;
}

void FolderTreeBuilder::setChildren(FolderNode& folder, std::uint32_t first, std::uint32_t count,
                                    std::int64_t size)
{
    folder.firstChild = first;
    folder.setSize(size);
    if (!folder.isFolder())
        return;
    // The count goes into the arena, not into `folder`, so copies of the node see it too. The
    // record must therefore be one this builder stored: writing to one from the base would change
    // the base as well.
    std::memcpy(m_tree->extras(folder), &count, sizeof count);
}

FolderNode FolderTreeBuilder::copyNode(const FolderTree& tree, const FolderNode& node,
                                       std::optional<std::string_view> name)
{
    // firstChild is taken over unchanged, so a copied folder is only right if its children have
    // the same indices in this tree, or if setChildren() is called for it afterwards.
    FolderNode copy = node;
    const FolderNode stored =
        store(name.value_or(tree.name(node)), tree.modifiedDay(node),
              std::span<const char>(tree.extras(node), tree.extraBytes(node)), node.flags());
    // Only the place of the new record is taken from `stored`, whose size and firstChild are still
    // 0.
    copy.setNameOffset(stored.nameOffset());
    return copy;
}

FolderNode FolderTreeBuilder::store(std::string_view name, std::uint16_t day,
                                    std::span<const char> extra, std::uint8_t flags)
{
    // Linux names are at most 255 bytes; anything longer is cut rather than overflow.
    const std::size_t length = std::min<std::size_t>(name.size(), UINT16_MAX);
    // Three bytes of 7 bits reach 2,097,151, enough for the longest length let through, 65,535.
    char prefix[3];
    const std::size_t prefixBytes = putLength(prefix, length);
    // A file named "src" without extras takes 1 + 3 + 2 = 6 bytes; a folder from makeNode() takes
    // 4 more.
    const std::size_t stored = prefixBytes + length + kDayBytes + extra.size();
    std::uint64_t offset = m_nameEnd;
    std::size_t gap = 0; // a record never crosses a chunk's end
    // A 10-byte record at offset 1,048,570 would end past 1,048,576, so 6 bytes are skipped and it
    // starts in the next chunk.
    if (offset % FolderTree::kNameChunkBytes + stored > FolderTree::kNameChunkBytes)
        gap = FolderTree::kNameChunkBytes - offset % FolderTree::kNameChunkBytes;
    offset += gap;
    // The node has 33 bits for the offset. Tested before anything is written, so a throw leaves
    // the builder as it was.
    if (offset + stored > FolderNode::kNameOffsetEnd)
        throw std::bad_alloc();
    const std::size_t chunk = offset / FolderTree::kNameChunkBytes;
    auto& names = m_tree->m_names;
    // After a rollback the chunk may still be there and is used again.
    while (names.size() <= chunk)
        names.emplace_back(new char[FolderTree::kNameChunkBytes]);
    if (gap != 0) // so that a tree written as it is holds no stale bytes
        std::memset(m_tree->recordAt(offset - gap), 0, gap);
    char* out = m_tree->recordAt(offset);
    std::memcpy(out, prefix, prefixBytes);
    if (length != 0) // an empty view may have no storage at all
        std::memcpy(out + prefixBytes, name.data(), length);
    std::memcpy(out + prefixBytes + length, &day, sizeof day);
    if (!extra.empty())
        std::memcpy(out + prefixBytes + length + kDayBytes, extra.data(), extra.size());
    // Both ends move together because recordView() limits every record by m_nameBytes: if that
    // lagged behind, setChildren() would not find the extras of a folder just stored.
    m_nameEnd = offset + stored;
    m_tree->m_nameBytes = m_nameEnd;

    FolderNode node;
    node.setNameOffset(offset);
    node.setFlags(flags);
    return node;
}

std::uint32_t FolderTreeBuilder::appendNode(const FolderNode& node)
{
    const std::size_t index = m_tree->m_nodeCount;
    if (index >= UINT32_MAX) // node indices are 32 bits
        throw std::bad_alloc();
    const std::size_t chunk = index / FolderTree::kNodesPerChunk;
    auto& nodes = m_tree->m_nodes;
    // Allocates only for the first node of a new chunk; one left over from a rollback is used
    // again.
    if (nodes.size() <= chunk) {
        auto* fresh =
            static_cast<FolderNode*>(std::malloc(FolderTree::kNodesPerChunk * sizeof(FolderNode)));
        if (!fresh)
            throw std::bad_alloc();
        nodes.emplace_back(fresh, FolderTree::FreeChunk());
    }
    // The slot may lie in a chunk shared with the base: after 40,000 kept nodes the next goes to
    // slot 7,232 of chunk 1, which is copied first.
    ownChunk(chunk)[index % FolderTree::kNodesPerChunk] = node;
    ++m_tree->m_nodeCount;
    return std::uint32_t(index);
}

std::uint32_t FolderTreeBuilder::appendBlock(const FolderNode* nodes, std::size_t count)
{
    // With 100 nodes present, a block of 3 gets indices 100 to 102 and 100 is returned. An empty
    // block returns the next free index, which has no meaning without a child.
    const std::uint32_t first = std::uint32_t(m_tree->m_nodeCount);
    for (std::size_t i = 0; i < count; ++i)
        appendNode(nodes[i]);
    return first;
}

void FolderTreeBuilder::keepIdentityOf(const FolderTree& original)
{
    // Replaces the key made by the constructor, so ids depend on the index alone. The disk usage
    // measure is not taken over and has to be set separately.
    m_tree->m_idKey = original.m_idKey;
    m_tree->m_paths = original.m_paths;
    m_tree->m_linksOnce = original.m_linksOnce;
    m_tree->m_folderEntries = original.m_folderEntries;
    m_tree->m_stopped = original.m_stopped;
    m_tree->m_unreadable = original.m_unreadable;
    m_tree->m_links = original.m_links;
}

void FolderTreeBuilder::rollback(Mark mark)
{
    // Only the ends move back: chunks stay allocated and later records overwrite the dropped ones.
    // Nodes made since the mark must not be used any more. Unreadable folders and followed links
    // noted since then remain listed.
    m_tree->m_nodeCount = mark.nodes;
    m_nameEnd = mark.names;
    m_tree->m_nameBytes = mark.names;
}

std::shared_ptr<const FolderTree> FolderTreeBuilder::finish(const FolderNode& root)
{
    // The root's children must already be appended and set with setChildren(), as its node is
    // copied here as it stands.
    m_tree->m_root = appendNode(root);
    // Chunks kept for a rolled-back subtree are not needed any more.
    const std::size_t nodeChunks =
        (m_tree->m_nodeCount + FolderTree::kNodesPerChunk - 1) / FolderTree::kNodesPerChunk;
    // Rounded up as in the constructor, so the chunk holding the root always stays.
    m_tree->m_nodes.resize(nodeChunks);
    const std::size_t nameChunks =
        (m_nameEnd + FolderTree::kNameChunkBytes - 1) / FolderTree::kNameChunkBytes;
    m_tree->m_names.resize(nameChunks);
    m_tree->m_nameBytes = m_nameEnd;
    // Ownership passes to the shared pointer and m_tree becomes null, so no other method of the
    // builder may be called after this.
    return std::shared_ptr<const FolderTree>(m_tree.release());
}
