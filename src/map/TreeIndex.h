// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the tree does not store but the map asks for often: each entry's folder, and how
// many entries lie below each folder. Built in one pass over the tree (a child's index is
// always below its folder's). 8 bytes per entry. Immutable once built; any thread.
class TreeIndex
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit TreeIndex(const FolderTree& tree);

    [[nodiscard]] std::uint32_t parentOf(std::uint32_t node) const { return m_parents[node]; }
    [[nodiscard]] std::uint32_t entriesBelow(std::uint32_t node) const { return m_below[node]; }
    // Node indices from the root down to `node`, both included.
    [[nodiscard]] std::vector<std::uint32_t> chainTo(std::uint32_t node) const;

private:
    std::vector<std::uint32_t> m_parents;
    std::vector<std::uint32_t> m_below;
};
