// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanTreeBuilder.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kMaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

} // namespace

ScanTreeBuilder::ScanTreeBuilder(ScanFileMeasure measure) : m_measure(measure), m_frames(1) {}

bool ScanTreeBuilder::header(const ScanFileHeader& header)
{
    m_timestamp = header.timestamp;
    // Device and inode numbers mean something only within one machine's scan.
    m_seenLinks.clear();
    // gdu writes no figures for folders and counts each as one 4096-byte block itself.
    m_unsizedFolder = header.progname == "gdu" ? 4096 : 0;
    return true;
}

std::uint16_t ScanTreeBuilder::dayOf(const ScanFileEntry& entry)
{
    if (entry.mtime == 0)
        return ModifiedDay::kUnknown;
    return ModifiedDay::fromSeconds(std::int64_t(std::min<std::uint64_t>(entry.mtime, INT64_MAX)));
}

bool ScanTreeBuilder::beginFolder(const ScanFileEntry& folder)
{
    if (!countNode())
        return false;
    const std::uint64_t device = folder.hasDev ? folder.dev : m_frames[m_depth].device;
    const bool isRoot = m_depth == 0;
    if (++m_depth == m_frames.size())
        m_frames.emplace_back();
    Frame& frame = m_frames[m_depth];
    frame.node =
        m_builder.makeNode(isRoot ? rootName(folder.name) : folder.name, true, dayOf(folder));
    frame.children.clear();
    frame.device = device;
    frame.total = !m_measure.countFolderEntries ? 0
                  : folder.sized                ? measure(folder, device)
                                                : m_unsizedFolder;
    if (isRoot) {
        m_rootPaths.emplace_back(folder.name);
        m_timestamps.push_back(m_timestamp);
    }
    return true;
}

bool ScanTreeBuilder::entry(const ScanFileEntry& file)
{
    if (!countNode())
        return false;
    Frame& frame = m_frames[m_depth];
    FolderNode node = m_builder.makeNode(file.name, false, dayOf(file));
    node.setSize(measure(file, file.hasDev ? file.dev : frame.device));
    frame.total = saturatingAdd(frame.total, node.size());
    frame.children.push_back(node);
    return true;
}

bool ScanTreeBuilder::endFolder()
{
    Frame& frame = m_frames[m_depth];
    const std::uint32_t first = m_builder.appendBlock(frame.children.data(), frame.children.size());
    m_builder.setChildren(frame.node, first, std::uint32_t(frame.children.size()), frame.total);
    Frame& parent = m_frames[--m_depth];
    parent.children.push_back(frame.node);
    parent.total = saturatingAdd(parent.total, frame.node.size());
    return true;
}

std::shared_ptr<const FolderTree> ScanTreeBuilder::finish(const std::string& severalName)
{
    Frame& roots = m_frames[0];
    if (roots.children.size() == 1)
        return m_builder.finish(roots.children.front());
    FolderNode top = m_builder.makeNode(severalName, true);
    const std::uint32_t first = m_builder.appendBlock(roots.children.data(), roots.children.size());
    m_builder.setChildren(top, first, std::uint32_t(roots.children.size()), roots.total);
    return m_builder.finish(top);
}

std::int64_t ScanTreeBuilder::measure(const ScanFileEntry& entry, std::uint64_t device)
{
    if (entry.excluded != ExcludedReason::none)
        return 0;
    const std::int64_t size =
        m_measure.size == ScanFileMeasure::Size::disk ? entry.dsize : entry.asize;
    const bool linked = entry.hlnkc || entry.nlink > 1;
    if (!m_measure.hardLinksOnce || !linked || entry.ino == 0)
        return size;
    return m_seenLinks.insert({device, entry.ino}).second ? size : 0;
}

bool ScanTreeBuilder::countNode()
{
    if (++m_nodes <= kMaxNodes)
        return true;
    m_stopReason = "more entries than a tree can hold (4294967294)";
    return false;
}

std::string ScanTreeBuilder::rootName(std::string_view path) const
{
    if (!m_rootPrefix.empty())
        return m_rootPrefix + std::string(path);
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}
