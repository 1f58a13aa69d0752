// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileExport.h"

#include "FolderTree.h"

namespace {

// A sum past INT64_MAX stays there instead of wrapping to a negative size: INT64_MAX plus 1 gives
// INT64_MAX.
std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

// A size as a tree node holds it, the way a scan adds it up.
std::int64_t asNodeHolds(std::int64_t bytes)
{
    FolderNode node;
    node.setSize(bytes);
    return node.size();
}

} // namespace

ScanFileExport::ScanFileExport(StreamingExport& sink, const ScanOptions& options,
                               std::optional<std::uint64_t> outerDevice)
    : m_sink(sink), m_options(options), m_outerDevice(outerDevice)
{
}

bool ScanFileExport::header(const ScanFileHeader& header)
{
    m_timestamp = header.timestamp;
    return true;
}

bool ScanFileExport::beginFolder(const ScanFileEntry& folder)
{
    // With an outer device even the first folder has a parent to compare with, so it is treated
    // like a subfolder.
    const bool nested = !m_frames.empty() || m_outerDevice;
    const std::uint64_t parentDevice = !m_frames.empty() ? m_frames.back().device
                                       : m_outerDevice   ? *m_outerDevice
                                                         : 0;
    // Under a parent on device 5, a folder without a device inherits 5, and one with device 7 has
    // 7 reported to the sink.
    const std::uint64_t device = folder.hasDev ? folder.dev : parentDevice;
    // A scan records a device only where it changes below the root.
    const bool otherDevice = nested && folder.hasDev && device != parentDevice;
    // Pushed only now, because the parent's device was read from the back of the stack above. The
    // folder's own figure starts its total only when disk usage is counted.
    m_frames.push_back({m_options.diskUsage ? folder.dsize : 0, device});
    m_sink.folderOpened(folder.name, {folder.asize, folder.dsize},
                        otherDevice ? std::optional(device) : std::nullopt, folder.modified(),
                        folder.readError);
    return true;
}

bool ScanFileExport::entry(const ScanFileEntry& file)
{
    Frame& frame = m_frames.back();
    const bool severalNames = file.hlnkc || file.nlink > 1;
    const HardLink link{frame.device, file.ino, std::uint32_t(file.nlink)};
    const bool linksOnce = severalNames && m_options.hardLinksOnce;
    const FileIdentity identity{dev_t(frame.device), ino_t(file.ino)};
    // The insert runs only when links count once. Of two names of a 4096-byte file, the first adds
    // 4096 and the second 0, yet both reach the sink. The device is part of the identity, so equal
    // inode numbers on two devices stay apart.
    const bool repeated = linksOnce && !m_hardLinks.insert(identity).second;
    const std::int64_t counted = m_options.diskUsage ? file.dsize : file.asize;
    // Keeps the very figure added to the total, so that addExportedFolder can take it off again
    // exactly.
    if (linksOnce && !repeated && m_firstNames)
        m_firstNames->push_back({identity, asNodeHolds(counted)});
    frame.total = addSaturating(frame.total, repeated ? 0 : asNodeHolds(counted));
    // The file's text may be copied where the figures written are those read: not cut to
    // what a link record or a time holds.
    const bool asRead = file.nlink <= UINT32_MAX && file.ino <= std::uint64_t(INT64_MAX) &&
                        file.mtime <= std::uint64_t(INT64_MAX);
    m_sink.fileAdded(file.name, {file.asize, file.dsize}, severalNames ? &link : nullptr, repeated,
                     file.notreg, file.modified(), asRead ? file.text : std::string_view(),
                     file.keys);
    return true;
}

bool ScanFileExport::endFolder()
{
    // Read before the pop, which uncovers the parent that takes this total; the outermost folder
    // has none.
    const std::int64_t total = asNodeHolds(m_frames.back().total);
    m_frames.pop_back();
    if (!m_frames.empty())
        m_frames.back().total = addSaturating(m_frames.back().total, total);
    m_sink.folderClosed(total);
    return true;
}

// Needs an open folder. With a total of 100 and first names of 30 and 20, of which the 30 was met
// before, 70 is added. The 20 is now remembered, so a later name of that file adds 0.
void ScanFileExport::addExportedFolder(std::int64_t total, const std::vector<FirstName>& firstNames)
{
    for (const FirstName& name : firstNames) {
        if (!m_hardLinks.insert(name.identity).second)
            total -= name.counted;
    }
    m_frames.back().total = addSaturating(m_frames.back().total, asNodeHolds(total));
}
