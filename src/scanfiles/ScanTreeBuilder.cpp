// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanTreeBuilder.h"

#include <algorithm>
#include <limits>

namespace {

// Builds a FolderTree from the events of one or more scan files. Each open folder has a frame that
// collects its finished children and running total; endFolder() writes the children as one block
// and hands the folder to the frame above, so the tree grows from the bottom up. Frame 0 stands
// for no folder and collects the files' roots. For each file header() comes first, then properly
// paired beginFolder() and endFolder() calls with entries between them, and finish() comes once at
// the end.
constexpr std::uint64_t kMaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

bool severalNames(const ScanFileEntry& entry)
{
    return entry.hlnkc || entry.nlink > 1;
}

} // namespace

// One frame exists from the start, so a file's root has a parent frame to land in like any other
// folder.
ScanTreeBuilder::ScanTreeBuilder(ScanFileMeasure measure) : m_measure(measure), m_frames(1)
{
    m_builder.setCountsDiskUsage(measure.size == ScanFileMeasure::Size::disk);
    m_builder.setCountsLinksOnce(measure.hardLinksOnce);
    m_builder.setCountsFolderEntries(measure.countFolderEntries);
}

// Reads back from a finished tree the three settings the constructor passes to the tree builder,
// so a tree's measure can be compared with a wanted one.
ScanFileMeasure measureOf(const FolderTree& tree)
{
    ScanFileMeasure measure;
    measure.size =
        tree.countsDiskUsage() ? ScanFileMeasure::Size::disk : ScanFileMeasure::Size::apparent;
    measure.hardLinksOnce = tree.countsLinksOnce();
    measure.countFolderEntries = tree.countsFolderEntries();
    return measure;
}

bool ScanTreeBuilder::header(const ScanFileHeader& header)
{
    // Kept until the root folder begins, where it is stored beside the root's path so that both
    // lists stay in step.
    m_timestamp = header.timestamp;
    // Device and inode numbers mean something only within one machine's scan.
    m_seenLinks.clear();
    // gdu writes no figures for folders and counts each as one 4096-byte block itself.
    m_unsizedFolder = header.progname == "gdu" ? 4096 : 0;
    // gdu marks only the later names of a file with several names, and gives only them
    // their inode: the first name it met is a plain record.
    m_markedRepeats = header.progname == "gdu";
    m_stopped.push_back(header.stopped);
    m_fileHasLengths = false;
    m_fileHasDsize = false;
    return true;
}

std::uint16_t ScanTreeBuilder::dayOf(const ScanFileEntry& entry)
{
    const std::optional<std::int64_t> seconds = entry.modified();
    return seconds ? ModifiedDay::fromSeconds(*seconds) : ModifiedDay::kUnknown;
}

bool ScanTreeBuilder::beginFolder(const ScanFileEntry& folder)
{
    if (!countNode())
        return false;
    noteFigures(folder);
    const Frame& parent = m_frames[m_depth];
    // A folder without a device number of its own lies on its parent's device.
    const std::uint64_t device = folder.hasDev ? folder.dev : parent.device;
    const bool isRoot = m_depth == 0;
    // m_path is shared by all frames and relative to the file's root. Cutting it to the parent's
    // length drops what an earlier sibling left: after "a/b", a folder "c" directly under the root
    // cuts to length 0 and gives "c".
    m_path.resize(parent.pathLength);
    if (!isRoot)
        m_path.append(m_path.empty() ? "" : "/").append(folder.name);
    const bool otherDevice = !isRoot && device != parent.device;
    // Frames are kept after their folder ends and used again at the same depth, which is why
    // children and total are reset below. Nothing reads `parent` past this point, as m_frames may
    // grow here.
    if (++m_depth == m_frames.size())
        m_frames.emplace_back();
    Frame& frame = m_frames[m_depth];
    const EntryFigures own =
        folder.sized ? figuresOf(folder) : EntryFigures{m_unsizedFolder, m_unsizedFolder};
    frame.node =
        m_builder.makeFolder(isRoot ? rootName(folder.name) : folder.name, own,
                             otherDevice ? std::optional(device) : std::nullopt, dayOf(folder));
    frame.children.clear();
    frame.device = device;
    frame.pathLength = isRoot ? 0 : m_path.size();
    frame.total = 0;
    // The total starts with the folder's own size when the measure counts folders: 4096 of its own
    // and two children of 8192 end at 20480.
    if (m_measure.countFolderEntries && folder.excluded == ExcludedReason::none)
        frame.total = m_measure.size == ScanFileMeasure::Size::disk ? own.disk : own.apparent;
    if (folder.readError) {
        FolderTreeBuilder::markReadError(frame.node);
        // The root's path is added to m_rootPaths only below, so for a root the current size is
        // already its index, while for deeper folders it is one too high. In the second file both
        // cases give 1.
        m_unreadable.emplace_back(m_rootPaths.size() - (isRoot ? 0 : 1), m_path);
    }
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
    noteFigures(file);
    Frame& frame = m_frames[m_depth];
    const std::uint64_t device = file.hasDev ? file.dev : frame.device;
    // Without an inode number the names of a file cannot be matched, so such an entry is passed on
    // without a link and counts on its own.
    const bool identified = severalNames(file) && file.hasIno;
    // The link count is held between 2 and the 32-bit maximum: an entry marked as a link with no
    // count gets 2, a count of 5 stays 5.
    const HardLink link{
        device, file.ino,
        std::uint32_t(std::max<std::uint64_t>(std::min<std::uint64_t>(file.nlink, UINT32_MAX), 2))};
    const FolderNode node =
        m_builder.makeFile(file.name, figuresOf(file), identified ? &link : nullptr,
                           identified && repeatedName(file, device), file.notreg, dayOf(file));
    frame.total = saturatingAdd(frame.total, node.size());
    frame.children.push_back(node);
    return true;
}

bool ScanTreeBuilder::endFolder()
{
    Frame& frame = m_frames[m_depth];
    const std::uint32_t first = m_builder.appendBlock(frame.children.data(), frame.children.size());
    // The node must have its block and total before it is copied into the parent's children, and
    // before its size is added there.
    m_builder.setChildren(frame.node, first, std::uint32_t(frame.children.size()), frame.total);
    Frame& parent = m_frames[--m_depth];
    parent.children.push_back(frame.node);
    parent.total = saturatingAdd(parent.total, frame.node.size());
    // Depth 0 means the file's root has just ended, so all its entries were seen. Lengths without
    // a single disk figure mean the file lacks them; one such file marks the whole tree.
    if (m_depth == 0 && !m_fileHasDsize && m_fileHasLengths)
        m_missing.diskUsage = true;
    return true;
}

std::shared_ptr<const FolderTree> ScanTreeBuilder::finish(const std::string& severalName)
{
    Frame& roots = m_frames[0];
    // No root at all counts as several too, which gives an empty top folder instead of reading a
    // child that is not there.
    const bool several = roots.children.size() != 1;
    const bool absolute = !m_rootPaths.empty() && m_rootPaths.front().starts_with('/');
    m_builder.setPaths(!several && absolute ? TreePaths::scanFile : TreePaths::elsewhere);
    m_builder.setStopped(std::find(m_stopped.begin(), m_stopped.end(), true) != m_stopped.end());
    // Paths are moved out of m_unreadable here, so finish() can serve only once. With several
    // roots the path is spelled out from the top, such as "a.json: /srv/data/x"; with one it stays
    // "data/x".
    for (auto& [file, path] : m_unreadable) {
        if (!several)
            m_builder.addUnreadableFolder(std::move(path));
        else // below the root that holds each file's root
            m_builder.addUnreadableFolder(m_rootPrefixes[file] + m_rootPaths[file] +
                                          (path.empty() ? "" : "/") + path);
    }
    if (!several)
        return m_builder.finish(roots.children.front());
    FolderNode top = m_builder.makeNode(severalName, true);
    const std::uint32_t first = m_builder.appendBlock(roots.children.data(), roots.children.size());
    m_builder.setChildren(top, first, std::uint32_t(roots.children.size()), roots.total);
    return m_builder.finish(top);
}

MissingFigures ScanTreeBuilder::missingFigures() const
{
    // What the files lack is reported only where the measure needs it: missing disk figures do not
    // matter to a tree of apparent sizes.
    MissingFigures missing;
    missing.diskUsage = m_missing.diskUsage && m_measure.size == ScanFileMeasure::Size::disk;
    missing.linkIdentity = m_missing.linkIdentity && m_measure.hardLinksOnce;
    return missing;
}

// Both figures as the file has them; an entry left out of its scan carries none.
EntryFigures ScanTreeBuilder::figuresOf(const ScanFileEntry& entry) const
{
    if (entry.excluded != ExcludedReason::none)
        return {};
    return {entry.asize, entry.dsize};
}

// Whether the file is a later name of one already counted, when the measure counts each
// file once.
bool ScanTreeBuilder::repeatedName(const ScanFileEntry& entry, std::uint64_t device)
{
    if (!m_measure.hardLinksOnce || entry.excluded != ExcludedReason::none)
        return false;
    // insert() fails for a device and inode already seen. The mark is needed for gdu: of names a,
    // b and c, a comes without a mark, b is the first to bring the inode and would pass as new,
    // and c is found in the set.
    return !m_seenLinks.insert({device, entry.ino}).second || (m_markedRepeats && entry.hlnkc);
}

void ScanTreeBuilder::noteFigures(const ScanFileEntry& entry)
{
    m_fileHasLengths = m_fileHasLengths || entry.asize > 0;
    m_fileHasDsize = m_fileHasDsize || entry.hasDsize;
    if (severalNames(entry) && !entry.hasIno && entry.excluded == ExcludedReason::none)
        m_missing.linkIdentity = true;
}

bool ScanTreeBuilder::countNode()
{
    // The top folder finish() may add is not counted here; even with it, the nodes number at most
    // 4294967295, which still fits 32 bits.
    if (++m_nodes <= kMaxNodes)
        return true;
    m_stopReason = "more entries than a tree can hold (4294967294)";
    return false;
}

std::string ScanTreeBuilder::rootName(std::string_view path) const
{
    if (!m_rootPrefix.empty())
        return m_rootPrefix + std::string(path);
    // "/srv/data/" gives "data", while "/" stays "/": at least one character is kept, and the size
    // test below stops a lone slash from becoming an empty name.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}
