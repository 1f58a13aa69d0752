// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeIndex.h"

#include <algorithm>

TreeIndex::TreeIndex(const FolderTree& tree)
{
    // Room for refreshed folders to grow into without moving (see the splice's
    // constructor): a few percent more.
    const std::size_t room = tree.nodeCount() + tree.nodeCount() / 32 + 4096;
    m_parents.reserve(room);
    m_below.reserve(room);
    m_parents.assign(tree.nodeCount(), kNone);
    m_below.assign(tree.nodeCount(), 0);
    // Children come before their folder in a walk's tree, so one ascending pass sees every
    // count complete. A spliced tree holds its fresh entries after the folders above them:
    // there the counts are summed again from the root down.
    bool ordered = true;
    for (std::uint32_t index = 0; index < tree.nodeCount(); ++index) {
        indexFolder(tree, index);
        const FolderNode& node = tree.node(index);
        ordered = ordered && (tree.childCount(node) == 0 || node.firstChild < index);
    }
    if (!ordered)
        countBelow(tree);
}

void TreeIndex::countBelow(const FolderTree& tree)
{
    // Post-order from the root: a folder is summed once all its children are.
    std::vector<std::pair<std::uint32_t, bool>> pending{{tree.root().index(), false}};
    while (!pending.empty()) {
        const auto [index, childrenDone] = pending.back();
        pending.pop_back();
        if (childrenDone) {
            indexFolder(tree, index);
            continue;
        }
        pending.emplace_back(index, true);
        const FolderNode& node = tree.node(index);
        for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i)
            if (tree.node(node.firstChild + i).isFolder())
                pending.emplace_back(node.firstChild + i, false);
    }
}

void TreeIndex::indexFolder(const FolderTree& tree, std::uint32_t index)
{
    const FolderNode& node = tree.node(index);
    if (!node.isFolder())
        return;
    std::uint32_t below = 0;
    for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i) {
        m_parents[node.firstChild + i] = index;
        below += 1 + m_below[node.firstChild + i];
    }
    m_below[index] = below;
}

TreeIndex::TreeIndex(TreeIndex&& before, const TreeSplice& splice)
    : m_parents(std::move(before.m_parents)), m_below(std::move(before.m_below))
{
    const FolderTree& tree = *splice.tree;
    const std::vector<std::uint32_t> chain = chainTo(splice.folder);
    m_parents.resize(tree.nodeCount(), kNone);
    m_below.resize(tree.nodeCount(), 0);
    // The old subtree becomes unreachable: it has no folder any more.
    const std::uint32_t oldFirst = splice.source->node(splice.folder).firstChild;
    for (std::uint32_t i = 0, count = splice.source->childCount(splice.source->node(splice.folder));
         i < count; ++i) {
        std::vector<std::uint32_t> pending{oldFirst + i};
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            m_parents[index] = kNone;
            m_below[index] = 0;
            const FolderNode& node = splice.source->node(index);
            for (std::uint32_t j = 0, below = splice.source->childCount(node); j < below; ++j)
                pending.push_back(node.firstChild + j);
        }
    }
    // The fresh entries, then the folder and every folder above it; the root moved last.
    for (std::uint32_t index = splice.oldRoot; index < splice.newRoot; ++index) {
        m_parents[index] = kNone;
        m_below[index] = 0;
    }
    for (std::uint32_t index = splice.oldRoot; index < splice.newRoot; ++index)
        indexFolder(tree, index);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        indexFolder(tree, *at == splice.oldRoot ? splice.newRoot : *at);
    m_parents[splice.newRoot] = kNone;
}

std::vector<std::uint32_t> TreeIndex::chainTo(std::uint32_t node) const
{
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = node; at != kNone; at = m_parents[at])
        chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    return chain;
}
