// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "FolderTreeEdit.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the tree does not store but the map asks for often: each entry's folder, and how
// many entries lie below each folder. Built in one pass over the tree (two after a splice,
// which puts children after their folder). 8 bytes per entry. Immutable once built; any
// thread.
class TreeIndex
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit TreeIndex(const FolderTree& tree);
    // The index of `splice.tree`, made from `before`, the index of `splice.source`, which
    // it takes over: costs O(entries refreshed and removed, plus the depth), not
    // O(entries of the tree). It equals the index built from scratch for every entry
    // reachable from the root; the old subtree's unreachable slots count as having no
    // folder and nothing below.
    TreeIndex(TreeIndex&& before, const TreeSplice& splice);

    [[nodiscard]] std::uint32_t parentOf(std::uint32_t node) const { return m_parents[node]; }
    [[nodiscard]] std::uint32_t entriesBelow(std::uint32_t node) const { return m_below[node]; }
    // Node indices from the root down to `node`, both included.
    [[nodiscard]] std::vector<std::uint32_t> chainTo(std::uint32_t node) const;

private:
    // Sets the parent of each child of folder `index` and the folder's count below.
    void indexFolder(const FolderTree& tree, std::uint32_t index);
    // Counts below every folder reachable from the root again, in any index order.
    void countBelow(const FolderTree& tree);

    std::vector<std::uint32_t> m_parents;
    std::vector<std::uint32_t> m_below;
};
