// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// How an entry of the current tree differs from the older one.
enum class EntryChange : std::uint8_t
{
    unchanged,
    grown,
    shrunk,
    added,  // not in the older tree (nor anything below it)
    unknown // not in the older tree, whose scan was stopped before it could have seen it
};

// The change of every entry of a current tree since an older tree of the same folder.
// Entries are matched by name, level by level from the roots (which match whatever their
// names); an entry that was a file and is now a folder, or the reverse, counts as added
// and removed. An older entry with no match is "removed" and listed once, under the
// current folder that held it; what was below it is not listed again.
//
// Where both trees count a file with several names once, which of its names counts
// depends on the order each scan met them in (ncdu, gdu and a walk differ); an unchanged
// file counted under another name is no change, for it or its folders.
//
// A tree of a stopped scan (FolderTree::stopped) has gaps where its walk did not reach:
// an older tree's gaps make current entries `unknown` rather than added, a current tree's
// gaps leave older entries out of the removed ones, and either way a folder's delta counts
// only what both trees saw, so a stopped scan shows no change that did not happen. A folder
// the current scan could not read (FolderTree::hasReadError) is such a gap too: what the
// older tree holds in it is not removed, and counts in its delta as it was.
//
// Cost: O(n log k) time for n entries in folders of k entries; 12 bytes per current
// entry plus 8 per removed one. Immutable once made; readable from any thread. Keeps both
// trees alive.
class TreeComparison
{
public:
    struct Removed
    {
        std::uint32_t folder; // index in the current tree
        std::uint32_t older;  // index in the older tree
    };

    [[nodiscard]] static std::shared_ptr<const TreeComparison>
    compare(std::shared_ptr<const FolderTree> current, std::shared_ptr<const FolderTree> older);

    [[nodiscard]] const FolderTree& current() const { return *m_current; }
    [[nodiscard]] const FolderTree& older() const { return *m_older; }

    // For an item of the current tree.
    [[nodiscard]] EntryChange change(FolderItem item) const;
    // Current size minus older size; the whole size for an added entry.
    [[nodiscard]] std::int64_t delta(FolderItem item) const { return m_delta[item.index()]; }
    // The matching entry of the older tree; invalid for an added entry.
    [[nodiscard]] FolderItem counterpart(FolderItem item) const;
    // The older entries that are gone from `folder` (a folder of the current tree).
    [[nodiscard]] std::vector<FolderItem> removedIn(FolderItem folder) const;
    // Every removed entry, ordered by the current folder that held it.
    [[nodiscard]] const std::vector<Removed>& removed() const { return m_removed; }

private:
    TreeComparison(std::shared_ptr<const FolderTree> current,
                   std::shared_ptr<const FolderTree> older);
    struct FolderPair
    {
        std::uint32_t current;
        std::uint32_t older;
        std::uint32_t parent; // the current folder's, kNone for the root
    };
    void matchFolders(const FolderPair& folders, std::vector<FolderPair>& pending);
    void match(std::uint32_t current, std::uint32_t older);
    void matchFile(std::uint32_t folder, std::uint32_t current, std::uint32_t older);
    void adjustFolders(const std::vector<FolderPair>& visited);

    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::shared_ptr<const FolderTree> m_current;
    std::shared_ptr<const FolderTree> m_older;
    std::vector<std::int64_t> m_delta;
    std::vector<std::uint32_t> m_counterpart;
    std::vector<Removed> m_removed;
    // Per current folder with any, the bytes its delta (and its ancestors') must take in:
    // what one side could not have seen, files counted under another name.
    std::unordered_map<std::uint32_t, std::int64_t> m_adjust;
    std::vector<std::uint32_t> m_currentOrder; // scratch: one folder's children by name
    std::vector<std::uint32_t> m_olderOrder;
};
