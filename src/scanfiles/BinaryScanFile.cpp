// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryScanFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

namespace F = BinaryScanFormat;

// Writes a folder tree as a binary scan file: the header with its texts, padding, the nodes,
// padding, the name arena. writeBinaryScan() first fixes the order of the nodes, because the
// header needs their number, and then builds the complete header in memory, so the output runs
// front to back without seeking. The padding is sized from the offsets that header holds, which
// keeps the header and the bytes after it in step. Node indices change on the way out, name
// offsets do not, as the arena is copied whole.
template <typename T> void putAt(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A text is its length in four bytes, then its bytes without a terminator: "abc" takes 7 bytes, an
// empty text 4.
void putText(std::string& bytes, std::string_view text)
{
    const auto length = std::uint32_t(text.size());
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(text);
}

void putList(std::string& bytes, const std::vector<std::string>& texts)
{
    const auto count = std::uint32_t(texts.size());
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::string& text : texts)
        putText(bytes, text);
}

// Rounds up and leaves multiples alone: 1 and 4096 give 4096, 4097 gives 8192.
std::uint64_t aligned(std::uint64_t offset)
{
    return (offset + F::kAlignment - 1) / F::kAlignment * F::kAlignment;
}

std::uint32_t flagsOf(const FolderTree& tree, const BinaryScanHeader& header)
{
    std::uint32_t flags = 0;
    flags |= tree.countsDiskUsage() ? F::kDiskUsage : 0;
    flags |= tree.countsLinksOnce() ? F::kLinksOnce : 0;
    flags |= tree.countsFolderEntries() ? F::kFolderEntries : 0;
    flags |= header.stopped || tree.stopped() ? F::kStopped : 0;
    flags |= tree.paths() == TreePaths::elsewhere ? F::kElsewhere : 0;
    if (header.recorded) {
        flags |= F::kRecorded;
        flags |= header.recorded->followLinks ? F::kFollowLinks : 0;
        flags |= header.recorded->oneFileSystem ? F::kOneFileSystem : 0;
    }
    return flags;
}

// The reachable nodes in post-order, as FolderTreeBuilder lays them out: for each folder,
// the blocks of its subfolders' subtrees in listing order, then its own children's block;
// the root last. No recursion: one frame per open folder.
std::vector<std::uint32_t> postOrder(const FolderTree& tree)
{
    struct Frame
    {
        std::uint32_t folder;
        std::uint32_t row;
    };
    std::vector<std::uint32_t> order;
    order.reserve(tree.nodeCount());
    const std::uint32_t root = tree.root().index();
    std::vector<Frame> open{{root, 0}};
    while (!open.empty()) {
        const FolderNode& node = tree.node(open.back().folder);
        const std::uint32_t count = tree.childCount(node);
        if (open.back().row < count) {
            // The row moves on before a push can reallocate `open`, so the folder resumes after
            // this child once the child's frame is gone.
            const std::uint32_t child = node.firstChild + open.back().row++;
            if (tree.childCount(tree.node(child)) > 0)
                open.push_back({child, 0});
            continue;
        }
        // The block goes out in one run, as a folder names its children by the first index and a
        // count. For a root 0 with children 1 and 2, where 1 holds 3, the order is 3, 1, 2, 0.
        for (std::uint32_t row = 0; row < count; ++row)
            order.push_back(node.firstChild + row);
        open.pop_back();
    }
    order.push_back(root);
    return order;
}

bool writeZeros(std::FILE* out, std::uint64_t count)
{
    static constexpr char kZeros[F::kAlignment] = {};
    for (; count > 0; count -= std::min<std::uint64_t>(count, sizeof kZeros)) {
        const std::size_t piece = std::min<std::uint64_t>(count, sizeof kZeros);
        if (std::fwrite(kZeros, 1, piece, out) != piece)
            return false;
    }
    return true;
}

bool writeNodes(std::FILE* out, const FolderTree& tree, const std::vector<std::uint32_t>& order)
{
    std::vector<std::uint32_t> newIndex(tree.nodeCount());
    for (std::size_t position = 0; position < order.size(); ++position)
        newIndex[order[position]] = std::uint32_t(position);
    std::vector<FolderNode> batch;
    batch.reserve(FolderTree::kNodesPerChunk);
    for (std::size_t position = 0; position < order.size(); ++position) {
        FolderNode node = tree.node(order[position]);
        // The node is a copy, so the tree keeps its own index. With the order 3, 1, 2, 0, node 1
        // gets first child 0 and the root gets 1; an empty folder gets 0 rather than a stale
        // index.
        if (node.isFolder())
            node.firstChild = tree.childCount(node) > 0 ? newIndex[node.firstChild] : 0;
        batch.push_back(node);
        if (batch.size() == FolderTree::kNodesPerChunk || position + 1 == order.size()) {
            if (std::fwrite(batch.data(), sizeof(FolderNode), batch.size(), out) != batch.size())
                return false;
            batch.clear();
        }
    }
    return true;
}

bool writeArena(std::FILE* out, const FolderTree& tree)
{
    std::uint64_t left = tree.nameArenaBytes();
    for (std::size_t chunk = 0; chunk < tree.nameChunkCount(); ++chunk) {
        const std::size_t used = std::min<std::uint64_t>(left, FolderTree::kNameChunkBytes);
        if (std::fwrite(tree.nameChunk(chunk), 1, used, out) != used)
            return false;
        left -= used;
    }
    return true;
}

} // namespace

std::string binaryScanHeader(const BinaryScanHeader& header,
                             const std::vector<std::string>& unreadableFolders,
                             const BinaryScanLayout& layout)
{
    // The fixed part is reserved first so that the texts land behind it; its fields are filled in
    // once the texts have settled the length.
    std::string bytes(F::kFixedHeaderBytes, '\0');
    std::memcpy(bytes.data(), F::kMagic.data(), F::kMagic.size());
    putText(bytes, header.rootPath);
    putText(bytes, header.hostName);
    putText(bytes, header.program);
    // Without recorded measures two empty lists still go out, because the reader expects three
    // lists in this order.
    putList(bytes, header.recorded ? header.recorded->exclude : std::vector<std::string>());
    putList(bytes, header.recorded ? header.recorded->excludePaths : std::vector<std::string>());
    putList(bytes, unreadableFolders);
    // With 200 bytes of header, 10 nodes of 16 bytes and 100 bytes of names, the nodes start at
    // 4096, the arena at 8192 (4256 rounded up), and the file has 8292 bytes.
    const std::uint64_t nodes = aligned(bytes.size());
    const std::uint64_t arena = aligned(nodes + layout.nodeCount * sizeof(FolderNode));
    putAt(bytes, F::kVersionAt, F::kVersion);
    // putAt() writes as many bytes as its argument's type has, so the cast is what fits this to a
    // four-byte field.
    putAt(bytes, F::kHeaderBytesAt, std::uint32_t(bytes.size()));
    putAt(bytes, F::kAlignmentAt, F::kAlignment);
    putAt(bytes, F::kFileBytesAt, arena + layout.arenaBytes);
    putAt(bytes, F::kNodeCountAt, layout.nodeCount);
    putAt(bytes, F::kNodesAt, nodes);
    putAt(bytes, F::kArenaAt, arena);
    putAt(bytes, F::kArenaBytesAt, layout.arenaBytes);
    putAt(bytes, F::kTimestampAt, header.timestamp);
    putAt(bytes, F::kTotalAt, layout.total);
    putAt(bytes, F::kFlagsAt, layout.flags);
    return bytes;
}

std::string thisHostName()
{
    // The last byte is kept from gethostname(), so a name that fills the rest is still terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

bool writeBinaryScan(std::FILE* out, const FolderTree& tree, const BinaryScanHeader& header)
{
    if constexpr (std::endian::native != std::endian::little) {
        errno = EINVAL;
        return false;
    }
    const std::vector<std::uint32_t> order = postOrder(tree);
    const std::string bytes = binaryScanHeader(
        header, tree.unreadableFolders(),
        {order.size(), tree.nameArenaBytes(), tree.root().size(), flagsOf(tree, header)});
    std::uint64_t nodesAt = 0;
    std::uint64_t arenaAt = 0;
    std::memcpy(&nodesAt, bytes.data() + F::kNodesAt, sizeof nodesAt);
    std::memcpy(&arenaAt, bytes.data() + F::kArenaAt, sizeof arenaAt);
    const std::uint64_t nodesEnd = nodesAt + order.size() * sizeof(FolderNode);
    // The steps run in file order and stop at the first failure. The flush is part of the result,
    // since a buffered write can fail as late as that.
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
           writeZeros(out, nodesAt - bytes.size()) && writeNodes(out, tree, order) &&
           writeZeros(out, arenaAt - nodesEnd) && writeArena(out, tree) && std::fflush(out) == 0;
}
