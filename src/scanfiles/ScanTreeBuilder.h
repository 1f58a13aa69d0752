// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanFileEntry.h"
#include "ScanFileMeasure.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// What a scan file lacks for a measure, so that sizes by it would be made up.
struct MissingFigures
{
    // A file without any "dsize" although it has lengths: disk usage reads as 0.
    bool diskUsage = false;
    // A file with several names recorded without "ino": it cannot be counted once.
    bool linkIdentity = false;
};

// The measure that reads a scan file as `tree` was counted (a walk's measures or the
// measure a file was read with), so that a comparison of the two counts alike.
[[nodiscard]] ScanFileMeasure measureOf(const FolderTree& tree);

// Turns the events of one or more scan files into one FolderTree, in the tree's
// post-order: a folder's children are stored as one block when its endFolder arrives.
// Records keep what the file says of each entry where the tree has room for it: both
// sizes, a folder's device where it differs from its parent's, the identity of a file with
// several names, "notreg" and "read_error". The tree says whether its paths can be of this
// machine (a single file with an absolute root) and whether a file was of a stopped scan.
// Each file's root becomes one top-level node; finish() makes it the tree's root, or puts
// several under a root of their own. Sizes follow the measure; a folder's size is the sum
// of its children (plus its own figure when the measure says so), saturating at 2^63 - 1.
// Memory: the tree itself, plus the pending children of the folders on the current path
// and one set entry per file with several names. Not thread-safe.
class ScanTreeBuilder final : public ScanFileEvents
{
public:
    explicit ScanTreeBuilder(ScanFileMeasure measure);

    // The name the next root gets: `prefix` + its full path; with no prefix, the last
    // component of the path, as a scanned root is named.
    void setRootPrefix(std::string prefix)
    {
        m_rootPrefix = std::move(prefix);
        m_rootPrefixes.push_back(m_rootPrefix);
    }

    bool header(const ScanFileHeader& header) override;
    bool beginFolder(const ScanFileEntry& folder) override;
    bool entry(const ScanFileEntry& file) override;
    bool endFolder() override;
    [[nodiscard]] std::string stopReason() const override { return m_stopReason; }

    // Per file read so far, in order.
    [[nodiscard]] const std::vector<std::string>& rootPaths() const { return m_rootPaths; }
    [[nodiscard]] const std::vector<std::int64_t>& timestamps() const { return m_timestamps; }
    [[nodiscard]] const std::vector<bool>& stopped() const { return m_stopped; }
    // The figures the measure needs that some file lacks.
    [[nodiscard]] MissingFigures missingFigures() const;

    // The tree: the only root as it is, or several under a folder named `severalName`.
    // Call once, after at least one complete file.
    [[nodiscard]] std::shared_ptr<const FolderTree> finish(const std::string& severalName);

    // The entry's "mtime" as a modification day; not known where it is missing or 0.
    [[nodiscard]] static std::uint16_t dayOf(const ScanFileEntry& entry);

private:
    struct Frame
    {
        FolderNode node;
        std::vector<FolderNode> children;
        std::int64_t total = 0;
        std::uint64_t device = 0;
        std::size_t pathLength = 0; // of m_path up to this folder
    };
    struct LinkKey
    {
        std::uint64_t device;
        std::uint64_t inode;
        friend bool operator==(const LinkKey&, const LinkKey&) = default;
    };
    struct LinkHash
    {
        std::size_t operator()(const LinkKey& key) const
        {
            return std::hash<std::uint64_t>()(key.inode * 0x9e3779b97f4a7c15ULL ^ key.device);
        }
    };

    [[nodiscard]] bool repeatedName(const ScanFileEntry& entry, std::uint64_t device);
    [[nodiscard]] EntryFigures figuresOf(const ScanFileEntry& entry) const;
    void noteFigures(const ScanFileEntry& entry);
    [[nodiscard]] bool countNode();
    [[nodiscard]] std::string rootName(std::string_view path) const;

    ScanFileMeasure m_measure;
    FolderTreeBuilder m_builder;
    std::vector<Frame> m_frames; // [0] collects the roots; [1, m_depth] the open folders
    // (frames above m_depth are kept for their allocations)
    std::size_t m_depth = 0;
    std::uint64_t m_nodes = 0;
    std::unordered_set<LinkKey, LinkHash> m_seenLinks;
    std::string m_rootPrefix;
    std::vector<std::string> m_rootPrefixes; // per file, when several are read
    std::vector<std::string> m_rootPaths;
    std::vector<std::int64_t> m_timestamps;
    std::int64_t m_timestamp = 0;
    std::int64_t m_unsizedFolder = 0; // own size of a folder that the file gives none
    bool m_markedRepeats = false;     // "hlnkc" marks a name counted already (gdu)
    std::string m_stopReason;
    std::vector<bool> m_stopped;
    std::string m_path; // of the open folder, relative to the file's root
    std::vector<std::pair<std::size_t, std::string>> m_unreadable; // file, relative path
    bool m_fileHasLengths = false;
    bool m_fileHasDsize = false;
    MissingFigures m_missing;
};
