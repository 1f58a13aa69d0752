// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeIndex.h"

#include <algorithm>

// Derives each entry's parent and the number of entries below it from the child ranges of a tree.
// The constructor fills both arrays, and chainTo() then climbs the parents without touching the
// tree.
TreeIndex::TreeIndex(const FolderTree& tree)
    : m_parents(tree.nodeCount(), kNone), m_below(tree.nodeCount(), 0)
{
    // Children come before their folder, so one ascending pass sees every count complete.
    for (std::uint32_t index = 0; index < tree.nodeCount(); ++index) {
        const FolderNode& node = tree.node(index);
        if (!node.isFolder())
            continue;
        // Two files and a subfolder holding three entries give 1 + 1 + (1 + 3) = 6.
        std::uint32_t below = 0;
        for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i) {
            m_parents[node.firstChild + i] = index;
            below += 1 + m_below[node.firstChild + i];
        }
        m_below[index] = below;
    }
}

std::vector<std::uint32_t> TreeIndex::chainTo(std::uint32_t node) const
{
    std::vector<std::uint32_t> chain;
    // Ends at the root, whose parent stays kNone.
    for (std::uint32_t at = node; at != kNone; at = m_parents[at])
        chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    return chain;
}
