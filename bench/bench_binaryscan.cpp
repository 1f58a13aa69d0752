// SPDX-License-Identifier: GPL-3.0-or-later
// Binary scan files: prints how long opening one takes to the first content of a window
// (the root's children, sorted by size, and the largest one's children), how much memory
// the process holds while it browses the top levels, and what reading every record at
// open (which the reader leaves to the accesses) would cost.
//   bench_binaryscan make ENTRIES FILE   writes a synthetic wide tree of about ENTRIES
//                                        entries straight to FILE, never holding it
//   bench_binaryscan open FILE [--every-record]
//                                        opens FILE and prints the figures; with
//                                        --every-record also the cost of a full check
// Run `open` in a process of its own, so that its memory is its own.
#include "BinaryScanFile.h"
#include "BinaryScanReader.h"
#include "ScanFileOpener.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace F = BinaryScanFormat;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's resident memory now, from /proc.
double residentMiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kib = 0;
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::atof(line + 6);
    if (status)
        std::fclose(status);
    return kib / 1024;
}

// Bytes appended at a growing offset of a file, through a buffer.
class Stream
{
public:
    Stream(int fd, std::uint64_t at) : m_fd(fd), m_at(at) { m_buffer.reserve(kBuffer); }
    ~Stream() { flush(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    void put(const void* bytes, std::size_t count)
    {
        if (m_buffer.size() + count > kBuffer)
            flush();
        m_buffer.insert(m_buffer.end(), static_cast<const char*>(bytes),
                        static_cast<const char*>(bytes) + count);
    }
    void flush()
    {
        if (!m_buffer.empty() && ::pwrite(m_fd, m_buffer.data(), m_buffer.size(), off_t(m_at)) !=
                                     ssize_t(m_buffer.size()))
            std::perror("write"), std::exit(1);
        m_at += m_buffer.size();
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kBuffer = 8 << 20;
    int m_fd;
    std::uint64_t m_at;
    std::vector<char> m_buffer;
};

// Writes nodes and their records in post-order, placing each record as FolderTreeBuilder
// does: after the previous one, or at the next chunk when it would cross a chunk's end.
class SyntheticWriter
{
public:
    SyntheticWriter(int fd, std::uint64_t nodesAt, std::uint64_t arenaAt)
        : m_nodes(fd, nodesAt), m_names(fd, arenaAt)
    {
    }
    // Appends a node; returns its index.
    std::uint32_t add(const std::string& name, bool folder, std::int64_t size,
                      std::uint32_t firstChild, std::uint32_t children)
    {
        char record[300];
        std::size_t bytes = 0;
        record[bytes++] = char(name.size()); // names here are below 128 bytes
        std::memcpy(record + bytes, name.data(), name.size());
        bytes += name.size();
        const std::uint16_t day = 19000;
        std::memcpy(record + bytes, &day, sizeof day);
        bytes += sizeof day;
        if (folder) {
            std::memcpy(record + bytes, &children, sizeof children);
            bytes += sizeof children;
        }
        const std::uint64_t room =
            FolderTree::kNameChunkBytes - m_arena % FolderTree::kNameChunkBytes;
        if (bytes > room) {
            static const char kZeros[300] = {};
            m_names.put(kZeros, room);
            m_arena += room;
        }
        FolderNode node;
        node.setNameOffset(m_arena);
        node.setFlags(folder ? FolderNode::kFolder : 0);
        node.setSize(size);
        node.firstChild = folder ? firstChild : std::uint32_t(size / 512);
        m_names.put(record, bytes);
        m_arena += bytes;
        m_nodes.put(&node, sizeof node);
        return m_count++;
    }
    [[nodiscard]] std::uint64_t arenaBytes() const { return m_arena; }
    void flush()
    {
        m_nodes.flush();
        m_names.flush();
    }

private:
    Stream m_nodes;
    Stream m_names;
    std::uint64_t m_arena = 0;
    std::uint32_t m_count = 0;
};

struct Shape
{
    std::uint32_t tops, mids, files; // root > tops > mids > files
    [[nodiscard]] std::uint64_t nodes() const
    {
        return std::uint64_t(tops) * mids * files + std::uint64_t(tops) * mids + tops + 1;
    }
};

// The tops' sizes; writes every node below the root's block.
std::vector<std::int64_t> writeTops(SyntheticWriter& writer, const Shape& shape)
{
    std::vector<std::int64_t> topSizes;
    std::vector<std::int64_t> midSizes(shape.mids);
    std::uint64_t serial = 0;
    for (std::uint32_t top = 0; top < shape.tops; ++top) {
        std::vector<std::uint32_t> midFirst(shape.mids);
        for (std::uint32_t mid = 0; mid < shape.mids; ++mid) {
            std::int64_t sum = 0;
            for (std::uint32_t file = 0; file < shape.files; ++file, ++serial) {
                const auto size = std::int64_t(serial * 7919 % 1'000'003);
                const std::uint32_t index =
                    writer.add("file" + std::to_string(file) + ".dat", false, size, 0, 0);
                midFirst[mid] = file == 0 ? index : midFirst[mid];
                sum += size;
            }
            midSizes[mid] = sum;
        }
        std::int64_t topSum = 0;
        for (std::uint32_t mid = 0; mid < shape.mids; ++mid) {
            writer.add("folder" + std::to_string(mid), true, midSizes[mid], midFirst[mid],
                       shape.files);
            topSum += midSizes[mid];
        }
        topSizes.push_back(topSum);
    }
    return topSizes;
}

// The header of a synthetic file of `nodes` nodes, as the writer lays it out.
std::string headerFor(std::uint64_t nodes, std::uint64_t arenaBytes, std::int64_t total)
{
    BinaryScanHeader header;
    header.rootPath = "/synthetic";
    header.hostName = "bench";
    header.program = "bench_binaryscan";
    header.timestamp = 1700000000;
    header.recorded = RecordedScan{};
    return binaryScanHeader(header, {}, {nodes, arenaBytes, total, F::kRecorded | F::kFollowLinks});
}

std::uint64_t offsetIn(const std::string& header, std::size_t at)
{
    std::uint64_t offset = 0;
    std::memcpy(&offset, header.data() + at, sizeof offset);
    return offset;
}

int make(std::uint64_t entries, const char* path)
{
    const auto start = std::chrono::steady_clock::now();
    const std::uint32_t files = 1000;
    const auto mids = std::uint32_t(
        std::max<std::uint64_t>(1, std::min<std::uint64_t>(1000, entries / files / 10)));
    const auto tops = std::uint32_t(std::max<std::uint64_t>(1, entries / files / mids));
    const Shape shape{tops, mids, files};
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::perror(path), 1;
    // The sections' places depend only on the texts and the node count.
    const std::string layout = headerFor(shape.nodes(), 0, 0);
    const std::uint64_t nodesAt = offsetIn(layout, F::kNodesAt);
    const std::uint64_t arenaAt = offsetIn(layout, F::kArenaAt);
    SyntheticWriter writer(fd, nodesAt, arenaAt);
    const std::vector<std::int64_t> topSizes = writeTops(writer, shape);
    std::int64_t total = 0;
    const std::uint32_t topsFirst = std::uint32_t(shape.nodes() - 1 - tops);
    for (std::uint32_t top = 0; top < tops; ++top) {
        const std::uint32_t midsFirst = top * (mids * files + mids) + mids * files;
        writer.add("top" + std::to_string(top), true, topSizes[top], midsFirst, mids);
        total += topSizes[top];
    }
    writer.add("synthetic", true, total, topsFirst, tops);
    writer.flush();
    const std::string header = headerFor(shape.nodes(), writer.arenaBytes(), total);
    if (::pwrite(fd, header.data(), header.size(), 0) != ssize_t(header.size()) || ::close(fd) != 0)
        return std::perror(path), 1;
    std::printf("wrote %llu entries (%u x %u x %u) in %.1f s\n",
                static_cast<unsigned long long>(shape.nodes()), tops, mids, files,
                secondsSince(start));
    return 0;
}

// The largest children first, as the window lists them; reads each one's name.
std::vector<FolderItem> largestFirst(const FolderItem& folder, std::size_t& nameBytes)
{
    std::vector<FolderItem> children = folder.children();
    std::stable_sort(children.begin(), children.end(),
                     [](const FolderItem& a, const FolderItem& b) { return a.size() > b.size(); });
    for (const FolderItem& child : children)
        nameBytes += child.nameBytes().size();
    return children;
}

int openAndBrowse(const std::string& path, bool everyRecord)
{
    const double before = residentMiB();
    auto start = std::chrono::steady_clock::now();
    const ScanFileResult opened = openScanFiles(std::span(&path, 1), ScanFileMeasure{});
    if (opened.error)
        return std::fprintf(stderr, "%s\n", opened.error->message().c_str()), 1;
    const double openSeconds = secondsSince(start);
    const double openedMiB = residentMiB();
    const FolderTree& tree = *opened.scan.tree;
    std::size_t nameBytes = 0;
    const std::vector<FolderItem> top = largestFirst(tree.root(), nameBytes);
    if (!top.empty())
        largestFirst(top.front(), nameBytes);
    const double firstContent = secondsSince(start);
    start = std::chrono::steady_clock::now();
    for (std::size_t row = 0; row < top.size() && row < 10; ++row) // the ten largest opened
        largestFirst(top[row], nameBytes);
    const double browseTen = secondsSince(start);
    const double browsingTenMiB = residentMiB();
    start = std::chrono::steady_clock::now();
    for (const FolderItem& folder : top) // every top folder opened
        largestFirst(folder, nameBytes);
    const double browse = secondsSince(start);
    const double browsingMiB = residentMiB();
    start = std::chrono::steady_clock::now();
    std::uint64_t fitting = 0;
    for (std::uint32_t index = 0; everyRecord && index < tree.nodeCount(); ++index)
        fitting += tree.recordFits(tree.node(index));
    const double everyRecordSeconds = secondsSince(start);
    std::printf("%s: %zu entries\n  open (map and check structure): %.3f s\n"
                "  resident memory after opening: %.0f MiB\n"
                "  first content (root's children sorted, largest one's children): %.3f s\n"
                "  opening the ten largest top folders: %.3f s; resident memory then: %.0f MiB\n"
                "  opening every top folder: %.3f s; resident memory then: %.0f MiB "
                "(%.0f MiB before opening)\n"
                "  reading every record once more (full check, not done at open): %.3f s "
                "(%llu fit; resident memory after: %.0f MiB)\n",
                path.c_str(), tree.nodeCount(), openSeconds, openedMiB, firstContent, browseTen,
                browsingTenMiB, browse, browsingMiB, before, everyRecordSeconds,
                static_cast<unsigned long long>(fitting), residentMiB());
    return nameBytes > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4)
        return make(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (mode == "open" && (argc == 3 || (argc == 4 && argv[3] == std::string("--every-record"))))
        return openAndBrowse(argv[2], argc == 4);
    std::fprintf(stderr,
                 "usage: bench_binaryscan make ENTRIES FILE | open FILE [--every-record]\n");
    return 2;
}
