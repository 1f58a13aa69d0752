// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryScanReader.h"

#include "EntryName.h"
#include "StableFileMapping.h"
#include "SystemError.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace F = BinaryScanFormat;

// Turns a binary scan file into a FolderTree that uses the bytes where they lie, and replays such
// a tree as scan events. open() maps a file and fromBytes() takes bytes already in memory; both
// end in check(), which tests the start, the sections, the texts and the nodes in that order, each
// step relying on the bounds the earlier ones proved. The tree is laid over the bytes before its
// nodes are checked, but is handed out only after they pass. read() opens a file and lets walk()
// go through its tree without recursion, calling the events for each node.
struct BinaryScanReader::Layout
{
    std::uint64_t nodeCount = 0;
    std::uint64_t nodesAt = 0;
    std::uint64_t arenaAt = 0;
    std::uint64_t arenaBytes = 0;
    std::uint32_t flags = 0;
    std::vector<std::string> unreadable;
    // The mapped file, when the bytes are its mapping: checking reads the nodes through it
    // (copies are faster than faulting in every page, and hold no memory); -1 for none.
    int fd = -1;
};

namespace {

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string damage(std::uint64_t offset, const std::string& what)
{
    return "byte " + hex(offset) + ": " + what;
}

// Copies the bytes, since a number among the texts can lie at any offset. The caller has to know
// that `bytes` reaches past it.
template <typename T> T numberAt(std::span<const char> bytes, std::size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Reads the header's texts from `at` to `end`; advances `at`. A problem text on failure.
class TextReader
{
public:
    // `end` must lie within `bytes` and not below kTextsAt, because the limits are unsigned
    // differences from it; checkStart() proves both.
    TextReader(std::span<const char> bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}

    std::optional<std::string> text(std::string& out)
    {
        if (m_end - m_at < 4)
            return damage(m_at, "a text's length runs past the header's end");
        const auto length = numberAt<std::uint32_t>(m_bytes, m_at);
        // What is left after the length field is the limit: at offset 88 with the end at 100, a
        // text of 8 bytes fits and one of 9 is refused.
        if (length > m_end - m_at - 4)
            return damage(m_at, "a text of " + std::to_string(length) +
                                    " bytes runs past the header's end");
        out.assign(m_bytes.data() + m_at + 4, length);
        m_at += 4 + length;
        return std::nullopt;
    }
    std::optional<std::string> list(std::vector<std::string>& out)
    {
        if (m_end - m_at < 4)
            return damage(m_at, "a list's count runs past the header's end");
        const auto count = numberAt<std::uint32_t>(m_bytes, m_at);
        // Each text takes at least the four bytes of its length, so 40 bytes after the count allow
        // 10 texts at most. This bounds the resize below before any memory is taken for it.
        if (count > (m_end - m_at - 4) / 4)
            return damage(m_at, "a list of " + std::to_string(count) +
                                    " texts runs past the header's end");
        m_at += 4;
        out.resize(count);
        for (std::string& text : out)
            if (auto problem = this->text(text))
                return problem;
        return std::nullopt;
    }
    [[nodiscard]] std::size_t at() const { return m_at; }

private:
    std::span<const char> m_bytes;
    std::size_t m_end;
    std::size_t m_at = F::kTextsAt;
};

std::optional<std::string> checkStart(std::span<const char> bytes)
{
    // The magic comes first, so that a short file of another kind is called foreign and not cut
    // short.
    if (bytes.size() < F::kMagic.size() ||
        std::memcmp(bytes.data(), F::kMagic.data(), F::kMagic.size()) != 0)
        return damage(0, "not a binary scan file (it does not start with DUNMARROWSCAN)");
    if (bytes.size() < F::kFixedHeaderBytes)
        return damage(bytes.size(), "the file ends inside its header (" +
                                        std::to_string(F::kFixedHeaderBytes) + " bytes)");
    // Tested before the other fields, whose places and meanings hold for this version only.
    if (const auto version = numberAt<std::uint16_t>(bytes, F::kVersionAt); version != F::kVersion)
        return damage(F::kVersionAt, "format version " + std::to_string(version) +
                                         "; this program reads version " +
                                         std::to_string(F::kVersion));
    if constexpr (std::endian::native != std::endian::little)
        return damage(0, "binary scan files are read on little-endian machines only");
    const auto headerBytes = numberAt<std::uint32_t>(bytes, F::kHeaderBytesAt);
    if (headerBytes < F::kFixedHeaderBytes || headerBytes > bytes.size())
        return damage(F::kHeaderBytesAt,
                      "header length " + std::to_string(headerBytes) + " lies outside the file");
    if (const auto alignment = numberAt<std::uint32_t>(bytes, F::kAlignmentAt);
        alignment != F::kAlignment)
        return damage(F::kAlignmentAt, "section alignment " + std::to_string(alignment) +
                                           " is not " + std::to_string(F::kAlignment));
    // An exact match, so a file that lost its tail is refused before its sections are looked at,
    // and so is one that gained bytes.
    if (const auto fileBytes = numberAt<std::uint64_t>(bytes, F::kFileBytesAt);
        fileBytes != bytes.size())
        return damage(F::kFileBytesAt, "the header gives the file " + std::to_string(fileBytes) +
                                           " bytes, it has " + std::to_string(bytes.size()) +
                                           ": it was cut short or extended");
    return std::nullopt;
}

std::optional<std::string> checkSections(std::span<const char> bytes, std::uint64_t headerBytes,
                                         const auto& layout)
{
    const std::uint64_t size = bytes.size();
    // Node indices have 32 bits, and the root is the last node, so there must be at least one. The
    // upper limit also keeps the product below from overflowing 64 bits.
    if (layout.nodeCount == 0 || layout.nodeCount > UINT32_MAX)
        return damage(F::kNodeCountAt, "node count " + std::to_string(layout.nodeCount) +
                                           " is not from 1 to 4294967295");
    const std::uint64_t nodeBytes = layout.nodeCount * sizeof(FolderNode);
    // The offset is compared with the size before it is subtracted from it; otherwise the
    // difference could wrap and let a section outside the file pass.
    if (layout.nodesAt % F::kAlignment != 0 || layout.nodesAt < headerBytes ||
        layout.nodesAt > size || nodeBytes > size - layout.nodesAt)
        return damage(F::kNodesAt, "the section of " + std::to_string(layout.nodeCount) +
                                       " nodes at " + hex(layout.nodesAt) +
                                       " lies outside the file");
    if (layout.arenaAt % F::kAlignment != 0 || layout.arenaAt < layout.nodesAt + nodeBytes ||
        layout.arenaAt > size)
        return damage(F::kArenaAt, "the name arena at " + hex(layout.arenaAt) +
                                       " overlaps the nodes or lies outside the file");
    // The arena has to fill the rest of the file exactly. An empty one passes here and is refused
    // at the first node, as no name offset lies below zero bytes.
    if (layout.arenaBytes > FolderNode::kNameOffsetEnd ||
        layout.arenaBytes != size - layout.arenaAt)
        return damage(F::kArenaBytesAt, "a name arena of " + std::to_string(layout.arenaBytes) +
                                            " bytes does not end where the file ends");
    // The eight known bits add up to 255, so a file with bit 256 is refused rather than read with
    // a meaning lost.
    if (layout.flags & ~F::kKnownFlags)
        return damage(F::kFlagsAt, "unknown flags " + hex(layout.flags));
    return std::nullopt;
}

std::optional<std::string> readTexts(std::span<const char> bytes, std::size_t headerBytes,
                                     BinaryScanHeader& header, std::vector<std::string>& unreadable)
{
    // The order is the one binaryScanHeader() writes: three texts, then three lists. Once there is
    // a problem the remaining reads are skipped, and the first problem is the one reported.
    TextReader reader(bytes, headerBytes);
    RecordedScan recorded;
    std::optional<std::string> problem = reader.text(header.rootPath);
    for (std::string* text : {&header.hostName, &header.program})
        problem = problem ? problem : reader.text(*text);
    // The patterns go into a local first, as the file holds their lists even when nothing was
    // recorded; kRecorded decides below whether they count.
    for (std::vector<std::string>* list : {&recorded.exclude, &recorded.excludePaths, &unreadable})
        problem = problem ? problem : reader.list(*list);
    if (problem)
        return problem;
    // The reader cannot stop beyond the header's end, so a difference means leftover bytes, which
    // are refused.
    if (reader.at() != headerBytes)
        return damage(reader.at(), std::to_string(headerBytes - reader.at()) +
                                       " bytes after the header's texts");
    if (header.rootPath.empty())
        return damage(F::kTextsAt, "the root path is empty");
    if (numberAt<std::uint32_t>(bytes, F::kFlagsAt) & F::kRecorded)
        header.recorded = std::move(recorded);
    return std::nullopt;
}

void applyFlags(std::uint32_t flags, std::int64_t total, BinaryScanHeader& header)
{
    // readTexts() has to run first: it decides whether there are recorded measures to fill in.
    header.stopped = flags & F::kStopped;
    if (!header.recorded)
        return;
    header.recorded->total = total;
    header.recorded->followLinks = flags & F::kFollowLinks;
    header.recorded->oneFileSystem = flags & F::kOneFileSystem;
    header.recorded->diskUsage = flags & F::kDiskUsage;
    header.recorded->hardLinksOnce = flags & F::kLinksOnce;
}

// Flags a folder or a file of this program's trees can carry.
bool flagsFit(const FolderNode& node)
{
    // A mark of the other kind makes the node unfit, such as kHardLinked on a folder or kReadError
    // on a file.
    constexpr std::uint8_t kFolderFlags = FolderNode::kFolder | FolderNode::kReadError |
                                          FolderNode::kOtherDevice | FolderNode::kOwnFigures;
    constexpr std::uint8_t kFileFlags = FolderNode::kHardLinked | FolderNode::kRepeatedName |
                                        FolderNode::kNotRegular | FolderNode::kOtherInExtras;
    const std::uint8_t flags = node.flags();
    if (node.isFolder())
        return (flags & ~kFolderFlags) == 0;
    return (flags & ~kFileFlags) == 0 &&
           (!(flags & FolderNode::kRepeatedName) || (flags & FolderNode::kHardLinked));
}

// One bit per node: whether a folder's child block holds it.
class HeldNodes
{
public:
    // Rounds up to whole words of 64 bits: 64 nodes take one word, 65 take two. All bits start
    // clear.
    explicit HeldNodes(std::uint64_t count) : m_words((count + 63) / 64) {}
    // Marks [first, first + count); false when one of them was held already.
    bool hold(std::uint64_t first, std::uint64_t count)
    {
        // The range must lie within the node count; checkNode() ensures that first. When the
        // answer is false, the bits set so far stay set, which does not matter, as the whole file
        // is then refused.
        for (std::uint64_t index = first; index < first + count; ++index) {
            std::uint64_t& word = m_words[index / 64];
            const std::uint64_t bit = std::uint64_t(1) << (index % 64);
            if (word & bit)
                return false;
            word |= bit;
        }
        return true;
    }
    [[nodiscard]] bool held(std::uint64_t index) const
    {
        return m_words[index / 64] & (std::uint64_t(1) << (index % 64));
    }

private:
    std::vector<std::uint64_t> m_words;
};

ScanFileError fileError(const std::string& file, std::string problem)
{
    ScanFileError error;
    error.file = file;
    error.problem = std::move(problem);
    return error;
}

} // namespace

bool BinaryScanReader::isBinaryScanFile(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    char start[F::kMagic.size()] = {};
    // The type is tested before the read, so a device is not read from. A file shorter than the
    // magic gives a short read and counts as not binary.
    const bool binary = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                        ::pread(fd, start, sizeof start, 0) == ssize_t(sizeof start) &&
                        std::memcmp(start, F::kMagic.data(), sizeof start) == 0;
    ::close(fd);
    return binary;
}

BinaryScanResult BinaryScanReader::open(const std::string& path, ScanFileProgress* progress)
{
    BinaryScanResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat status
    {
    };
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // The error text is made before close(), which may change errno.
        result.error = fileError(path, systemErrorText(errno));
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    std::shared_ptr<const StableFileMapping> image;
    // Only a regular file that holds the whole fixed header is mapped; for the others `image`
    // stays null and the branches below give the reason.
    if (S_ISREG(status.st_mode) && std::uint64_t(status.st_size) >= F::kFixedHeaderBytes)
        image = StableFileMapping::map(fd);
    // Saved at once, because later calls may overwrite it. It is looked at only when mapping was
    // tried and failed.
    const int mapError = errno;
    if (!S_ISREG(status.st_mode))
        result.error = fileError(path, "not a regular file");
    else if (std::uint64_t(status.st_size) < F::kFixedHeaderBytes)
        result.error = fileError(
            path, damage(std::uint64_t(status.st_size), "the file ends inside its header"));
    else if (!image)
        result.error = fileError(path, mapError == ESTALE ? StableFileMapping::kChangedText
                                                          : systemErrorText(mapError));
    if (!result.error) {
        // The tree's chunks own the image through pointers that alias it.
        std::shared_ptr<const void> owner(image, image->data());
        result = check(std::move(owner), {image->data(), image->size()}, path, progress, fd);
    }
    ::close(fd);
    // Checking reads the nodes through the file, which a change may have cut short or
    // rewritten: whatever checking found, say what happened.
    if (image && image->changed())
        result = {{}, fileError(path, StableFileMapping::kChangedText)};
    if (result.error)
        return result;
    result.scan.file = image;
    // Checking paged in the folders' records and every name: let them go, so that memory
    // holds what is looked at. Browsing jumps about the file: pages around the one looked at
    // are not mapped too.
    if (image->size() > (std::uint64_t(64) << 20))
        image->dropPages();
    return result;
}

BinaryScanResult BinaryScanReader::fromBytes(std::shared_ptr<const void> owner,
                                             std::span<const char> bytes, const std::string& file,
                                             ScanFileProgress* progress)
{
    // No descriptor, so the nodes are checked where they lie. The tree points into `bytes`:
    // `owner` has to keep them alive, and their start has to be aligned for FolderNode.
    return check(std::move(owner), bytes, file, progress, -1);
}

BinaryScanResult BinaryScanReader::check(std::shared_ptr<const void> owner,
                                         std::span<const char> bytes, const std::string& file,
                                         ScanFileProgress* progress, int fd)
{
    BinaryScanResult result;
    if (progress)
        progress->bytesTotal += bytes.size();
    Layout layout;
    layout.fd = fd;
    std::optional<std::string> problem = checkStart(bytes);
    std::uint32_t headerBytes = 0;
    if (!problem) {
        headerBytes = numberAt<std::uint32_t>(bytes, F::kHeaderBytesAt);
        layout.nodeCount = numberAt<std::uint64_t>(bytes, F::kNodeCountAt);
        layout.nodesAt = numberAt<std::uint64_t>(bytes, F::kNodesAt);
        layout.arenaAt = numberAt<std::uint64_t>(bytes, F::kArenaAt);
        layout.arenaBytes = numberAt<std::uint64_t>(bytes, F::kArenaBytesAt);
        layout.flags = numberAt<std::uint32_t>(bytes, F::kFlagsAt);
        problem = checkSections(bytes, headerBytes, layout);
    }
    if (!problem)
        problem = readTexts(bytes, headerBytes, result.scan.header, layout.unreadable);
    std::shared_ptr<FolderTree> tree;
    // The sections are known to lie inside the bytes by now, which laying chunks over them needs.
    // The tree stays local until its nodes have passed.
    if (!problem) {
        tree = treeOver(std::move(owner), bytes, layout);
        problem = checkNodes(*tree, layout, progress);
    }
    if (problem) {
        result.error = fileError(file, std::move(*problem));
        // The texts may have been filled in before the problem was found, so the header is
        // emptied; a failed result carries neither header texts nor a tree.
        result.scan.header = {};
        return result;
    }
    result.scan.header.timestamp = numberAt<std::int64_t>(bytes, F::kTimestampAt);
    applyFlags(layout.flags, numberAt<std::int64_t>(bytes, F::kTotalAt), result.scan.header);
    result.scan.tree = std::move(tree);
    result.scan.fileBytes = bytes.size();
    return result;
}

std::shared_ptr<FolderTree> BinaryScanReader::treeOver(std::shared_ptr<const void> owner,
                                                       std::span<const char> bytes,
                                                       const Layout& layout)
{
    std::shared_ptr<FolderTree> tree(new FolderTree);
    auto* nodes = reinterpret_cast<FolderNode*>(const_cast<char*>(bytes.data() + layout.nodesAt));
    // Each chunk shares ownership of the mapping, so it stays mapped as long as any tree
    // (this one or one edited from it) holds one of its chunks.
    for (std::uint64_t first = 0; first < layout.nodeCount; first += FolderTree::kNodesPerChunk)
        tree->m_nodes.emplace_back(owner, nodes + first);
    char* names = const_cast<char*>(bytes.data() + layout.arenaAt);
    // A begun chunk counts: an arena one byte longer than a chunk gets two, the second used for a
    // single byte.
    for (std::uint64_t chunk = 0; chunk * FolderTree::kNameChunkBytes < layout.arenaBytes; ++chunk)
        tree->m_names.emplace_back(owner, names + chunk * FolderTree::kNameChunkBytes);
    tree->m_nodeCount = layout.nodeCount;
    // The writer puts the root last; checkNodes() makes sure that this node is a folder.
    tree->m_root = std::uint32_t(layout.nodeCount - 1);
    tree->m_nameBytes = layout.arenaBytes;
    tree->m_idKey = FolderTree::randomIdKey();
    tree->m_diskUsage = layout.flags & F::kDiskUsage;
    tree->m_linksOnce = layout.flags & F::kLinksOnce;
    tree->m_folderEntries = layout.flags & F::kFolderEntries;
    tree->m_stopped = layout.flags & F::kStopped;
    // A file names folders of some machine, never certainly of this one.
    const bool absolute = numberAt<std::uint32_t>(bytes, F::kTextsAt) > 0 &&
                          bytes[F::kTextsAt + sizeof(std::uint32_t)] == '/';
    tree->m_paths =
        (layout.flags & F::kElsewhere) || !absolute ? TreePaths::elsewhere : TreePaths::scanFile;
    tree->m_unreadable = layout.unreadable;
    return tree;
}

namespace {

// What is wrong with one node, looked at alone; the folder's child block is held in `held`.
std::optional<std::string> checkNode(const FolderTree& tree, std::uint64_t index,
                                     std::uint64_t arenaBytes, HeldNodes& held)
{
    const FolderNode& node = tree.node(std::uint32_t(index));
    if (node.nameOffset() >= arenaBytes)
        return "name offset " + hex(node.nameOffset()) + " lies beyond the name arena (" +
               hex(arenaBytes) + " bytes)";
    if (!flagsFit(node))
        return "flags " + hex(node.flags()) + " do not fit a " +
               (node.isFolder() ? "folder" : "file");
    if (!node.isFolder())
        return std::nullopt;
    if (!tree.recordFits(node))
        return "its record at arena offset " + hex(node.nameOffset()) +
               " runs past its name chunk or holds a broken number";
    const std::uint64_t first = node.firstChild;
    const std::uint64_t children = tree.childCount(node);
    // Called only for blocks with at least one child: an empty one lies nowhere and overlaps
    // nothing. Four children from 8 on read "child block 8..11".
    const auto block = [&] {
        return "child block " + std::to_string(first) + ".." + std::to_string(first + children - 1);
    };
    // Children lie below their folder, so no folder can contain itself, directly or through
    // others. For the folder at index 10, a block of 2 from 8 on is fine and one of 3 would take
    // in the folder. It also keeps the block inside the bits of `held`.
    if (children > 0 && first + children > index)
        return block() + " does not lie below the folder";
    if (!held.hold(first, children))
        return block() + " overlaps another folder's";
    return std::nullopt;
}

} // namespace

// What is wrong with the name of `node`, an entry below the root: its record must lie in the
// arena and hold its name and day within its chunk, and the name must be a file name
// (EntryName.h). A name refused here is never handed to anything. `node` may be a copy read
// from the file, which a change can make differ from the tree's: it is bounded here again.
std::optional<std::string>
BinaryScanReader::checkName(const FolderTree& tree, const FolderNode& node, std::uint64_t arenaAt)
{
    if (node.nameOffset() >= tree.nameArenaBytes())
        return "name offset " + hex(node.nameOffset()) + " lies beyond the name arena";
    const FolderTree::RecordView record = tree.recordView(node);
    if (!record.fits)
        return "its record at arena offset " + hex(node.nameOffset()) +
               " runs past its name chunk or holds a broken length";
    const std::string_view name(record.name, record.length);
    if (!entryNameProblem(name))
        return std::nullopt;
    // Where the name starts within its record, so that the message can give the byte in the file:
    // with the arena at 8192, a record at 100 and the name 3 bytes into it, that is 8295.
    const std::uint64_t inRecord = std::uint64_t(record.name - tree.recordAt(node.nameOffset()));
    return entryNameMessage(name,
                            "at byte " + std::to_string(arenaAt + node.nameOffset() + inRecord));
}

namespace {

// `count` nodes from `first` on: read from the file into `buffer` where the layout has
// one, otherwise where they lie (the bytes are one piece). Null when reading failed.
const FolderNode* nodesFrom(const FolderTree& tree, const BinaryScanReader::Layout& layout,
                            std::uint64_t first, std::uint64_t count,
                            std::vector<FolderNode>& buffer)
{
    // Without a descriptor `buffer` is left untouched, and may be empty; with one it must have
    // room for `count` nodes.
    if (layout.fd < 0)
        return &tree.node(std::uint32_t(first));
    auto* into = reinterpret_cast<char*>(buffer.data());
    const std::uint64_t bytes = count * sizeof(FolderNode);
    // pread() may return less than asked for, so the loop goes on from where it stopped.
    for (std::uint64_t done = 0; done < bytes;) {
        const ssize_t got = ::pread(layout.fd, into + done, bytes - done,
                                    off_t(layout.nodesAt + first * sizeof(FolderNode) + done));
        // Zero means the file ends before the nodes do, for instance because it was cut short
        // since. pread() sets no errno for that, and the caller reports errno, so one is supplied.
        if (got <= 0) {
            errno = got == 0 ? EIO : errno;
            return nullptr;
        }
        done += std::uint64_t(got);
    }
    return buffer.data();
}

} // namespace

std::optional<std::string> BinaryScanReader::checkNodes(const FolderTree& tree,
                                                        const Layout& layout,
                                                        ScanFileProgress* progress)
{
    const std::uint64_t arenaBytes = layout.arenaBytes;
    const std::uint64_t count = layout.nodeCount;
    const auto nodeAt = [&](std::uint64_t index) {
        return layout.nodesAt + index * sizeof(FolderNode);
    };
    // Nodes read at a time: 1 MiB, which stays in the cache while it is checked.
    constexpr std::uint64_t kStep = 1u << 16;
    // Sized for the largest step: 10 nodes need room for 10, a million for 65536. Nodes checked in
    // place need no buffer.
    std::vector<FolderNode> buffer(layout.fd >= 0 ? std::min(kStep, count) : 0);
    HeldNodes held(count);
    for (std::uint64_t first = 0; first < count; first += kStep) {
        // Asked once per step of up to 65536 nodes, not for each node.
        if (progress && progress->cancel)
            return std::string("reading was stopped");
        // A number of nodes, not an index: 100000 nodes are read as 65536 and then 34464.
        const std::uint64_t end = std::min(kStep, count - first);
        const FolderNode* nodes = nodesFrom(tree, layout, first, end, buffer);
        if (!nodes)
            return damage(nodeAt(first), "reading the nodes failed: " + systemErrorText(errno));
        for (std::uint64_t row = 0; row < end; ++row) {
            // Most nodes are files, whose offset, flags and name are all there is to check.
            const FolderNode& node = nodes[row];
            const std::uint64_t index = first + row;
            std::optional<std::string> problem;
            // The tests that checkNode() makes of a file are made here on the node at hand, so it
            // is called only for folders and for files that fail one.
            if (node.isFolder() || node.nameOffset() >= arenaBytes || !flagsFit(node))
                problem = checkNode(tree, index, arenaBytes, held);
            // The root's name is not held to the rules for file names: begin() replaces it by the
            // header's root path.
            if (!problem && index + 1 < count)
                problem = checkName(tree, node, layout.arenaAt);
            if (problem)
                return damage(nodeAt(index), "node " + std::to_string(index) + ": " + *problem);
        }
        if (progress)
            progress->bytesRead += end * sizeof(FolderNode);
    }
    if (!tree.node(std::uint32_t(count - 1)).isFolder())
        return damage(nodeAt(count - 1), "the root (the last node) is not a folder");
    // hold() refused nodes with two folders, and this loop finds those with none. So each node but
    // the root has exactly one folder, at a higher index, and going up from any node ends at the
    // root. walk() needs this to visit each node once.
    for (std::uint64_t index = 0; index + 1 < count; ++index)
        if (!held.held(index))
            return damage(nodeAt(index), "node " + std::to_string(index) + " belongs to no folder");
    return std::nullopt;
}

namespace {

// The figures and marks of one node as a scan file's record has them.
ScanFileEntry entryOf(const FolderTree& tree, const FolderNode& node)
{
    ScanFileEntry entry;
    entry.name = tree.name(node);
    const EntryFigures own = tree.ownFigures(node);
    entry.asize = own.apparent;
    entry.dsize = own.disk;
    entry.sized = entry.hasDsize = true;
    if (const std::uint16_t day = tree.modifiedDay(node); day != ModifiedDay::kUnknown)
        entry.mtime = std::uint64_t(ModifiedDay::toSeconds(day));
    if (const auto link = tree.hardLink(node)) {
        entry.ino = link->inode;
        entry.nlink = link->links;
        entry.hlnkc = entry.hasIno = true;
    }
    if (const auto device = tree.otherDevice(node)) {
        entry.dev = *device;
        entry.hasDev = true;
    }
    entry.notreg = !node.isFolder() && (node.flags() & FolderNode::kNotRegular);
    entry.readError = tree.hasReadError(node);
    return entry;
}

ScanFileError stoppedAt(const std::string& file, const ScanFileEvents& events)
{
    return fileError(file, events.stopReason());
}

} // namespace

std::optional<ScanFileError> BinaryScanReader::read(const std::string& path, ScanFileEvents& events,
                                                    ScanFileProgress* progress)
{
    // Kept until the walk is over, as it owns the tree and the mapping under it.
    const BinaryScanResult opened = open(path, progress);
    if (opened.error)
        return opened.error;
    return walk(opened.scan, path, events, progress);
}

namespace {

// Hands over the header and the root; false when the events stopped the reading.
bool begin(const BinaryScan& scan, ScanFileEvents& events)
{
    const std::string format = "dunmarrow binary " + std::to_string(F::kVersion);
    const BinaryScanHeader& header = scan.header;
    // Filled by position, so the values have to follow the order of ScanFileHeader's members.
    const ScanFileHeader start{
        F::kVersion,     0,      header.timestamp, header.program, header.stopped,
        header.recorded, format, header.hostName};
    const FolderTree& tree = *scan.tree;
    ScanFileEntry root = entryOf(tree, tree.node(tree.root().index()));
    // The root goes out under the path of the scanned folder, not the name its node holds.
    root.name = header.rootPath;
    return events.header(start) && events.beginFolder(root);
}

} // namespace

std::optional<ScanFileError> BinaryScanReader::walk(const BinaryScan& scan, const std::string& file,
                                                    ScanFileEvents& events,
                                                    ScanFileProgress* progress)
{
    if (!begin(scan, events))
        return stoppedAt(file, events);
    const FolderTree& tree = *scan.tree;
    struct Frame
    {
        std::uint32_t folder;
        std::uint32_t row;
    };
    std::vector<Frame> open{{tree.root().index(), 0}};
    while (!open.empty()) {
        if (progress && progress->cancel)
            return fileError(file, "reading was stopped");
        const FolderNode& folder = tree.node(open.back().folder);
        // All children are done, or there were none: an empty folder gets a frame too, so that its
        // endFolder() follows its beginFolder(). A root holding folder a with file c, then file b,
        // gives beginFolder, beginFolder a, entry c, endFolder, entry b, endFolder.
        if (open.back().row == tree.childCount(folder)) {
            open.pop_back();
            if (!events.endFolder())
                return stoppedAt(file, events);
            continue;
        }
        // Asked before each node, as a change to the file can show through the mapping that the
        // node and its name are read from.
        if (scan.file && scan.file->changed())
            return fileError(file, StableFileMapping::kChangedText);
        const std::uint32_t index = folder.firstChild + open.back().row++;
        const FolderNode& node = tree.node(index);
        const bool more = node.isFolder() ? events.beginFolder(entryOf(tree, node))
                                          : events.entry(entryOf(tree, node));
        if (!more)
            return stoppedAt(file, events);
        if (node.isFolder())
            open.push_back({index, 0});
    }
    return std::nullopt;
}
