// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeComparison.h"

#include <algorithm>

namespace {

// The children of `folder` ordered by name bytes; equal names keep their listing order.
void byName(const FolderTree& tree, std::uint32_t folder, std::vector<std::uint32_t>& order)
{
    const FolderNode& node = tree.node(folder);
    order.resize(tree.childCount(node));
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = node.firstChild + i;
    std::stable_sort(order.begin(), order.end(), [&tree](std::uint32_t a, std::uint32_t b) {
        return tree.name(tree.node(a)) < tree.name(tree.node(b));
    });
}

} // namespace

TreeComparison::TreeComparison(std::shared_ptr<const FolderTree> current,
                               std::shared_ptr<const FolderTree> older)
    : m_current(std::move(current)), m_older(std::move(older)), m_delta(m_current->nodeCount()),
      m_counterpart(m_current->nodeCount(), kNone)
{
    for (std::uint32_t i = 0; i < m_delta.size(); ++i)
        m_delta[i] = m_current->node(i).size();
}

std::shared_ptr<const TreeComparison>
TreeComparison::compare(std::shared_ptr<const FolderTree> current,
                        std::shared_ptr<const FolderTree> older)
{
    std::shared_ptr<TreeComparison> comparison(
        new TreeComparison(std::move(current), std::move(older)));
    const std::uint32_t currentRoot = comparison->m_current->root().index();
    const std::uint32_t olderRoot = comparison->m_older->root().index();
    comparison->match(currentRoot, olderRoot);
    // Folder pairs still to match, walked without recursion; those matched, parents first.
    std::vector<FolderPair> pending;
    std::vector<FolderPair> visited;
    if (comparison->m_current->node(currentRoot).isFolder() &&
        comparison->m_older->node(olderRoot).isFolder())
        pending.push_back({currentRoot, olderRoot, kNone});
    while (!pending.empty()) {
        const FolderPair pair = pending.back();
        pending.pop_back();
        visited.push_back(pair);
        comparison->matchFolders(pair, pending);
    }
    comparison->adjustFolders(visited);
    std::stable_sort(comparison->m_removed.begin(), comparison->m_removed.end(),
                     [](const Removed& a, const Removed& b) { return a.folder < b.folder; });
    return comparison;
}

void TreeComparison::match(std::uint32_t current, std::uint32_t older)
{
    m_counterpart[current] = older;
    m_delta[current] = m_current->node(current).size() - m_older->node(older).size();
}

// A file of both trees. Counted once in both, under this name in one and under another in
// the other, with the same figures: it moved within the count, not on the disk.
void TreeComparison::matchFile(std::uint32_t folder, std::uint32_t current, std::uint32_t older)
{
    match(current, older);
    const FolderNode& here = m_current->node(current);
    const FolderNode& gone = m_older->node(older);
    // gdu gives the name it counts no identity; the other side's tells.
    const bool linked = m_current->hardLink(here) || m_older->hardLink(gone);
    if (!linked || !m_current->countsLinksOnce() || !m_older->countsLinksOnce() ||
        !((here.flags() ^ gone.flags()) & FolderNode::kRepeatedName))
        return;
    const EntryFigures now = m_current->ownFigures(here);
    const EntryFigures was = m_older->ownFigures(gone);
    if (now.apparent != was.apparent || now.disk != was.disk)
        return;
    m_adjust[folder] -= m_delta[current];
    m_delta[current] = 0;
}

// Merges the two folders' children by name.
void TreeComparison::matchFolders(const FolderPair& folders, std::vector<FolderPair>& pending)
{
    const std::uint32_t current = folders.current;
    byName(*m_current, current, m_currentOrder);
    byName(*m_older, folders.older, m_olderOrder);
    // An entry one side lacks: added or removed, or not seen where that side was stopped.
    // A folder the current scan could not read lost nothing: what the older one saw in it
    // is not removed, and counts as unchanged.
    const bool currentUnread = m_current->hasReadError(m_current->node(current));
    const auto onlyCurrent = [&](std::uint32_t index) {
        if (m_older->stopped())
            m_adjust[current] -= m_current->node(index).size();
    };
    const auto onlyOlder = [&](std::uint32_t index) {
        if (m_current->stopped() || currentUnread)
            m_adjust[current] += m_older->node(index).size();
        else
            m_removed.push_back({current, index});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_currentOrder.size() || j < m_olderOrder.size()) {
        if (j == m_olderOrder.size()) {
            onlyCurrent(m_currentOrder[i++]); // added: as initialised
            continue;
        }
        const FolderNode& gone = m_older->node(m_olderOrder[j]);
        if (i == m_currentOrder.size()) {
            onlyOlder(m_olderOrder[j++]);
            continue;
        }
        const FolderNode& here = m_current->node(m_currentOrder[i]);
        const auto order = m_current->name(here) <=> m_older->name(gone);
        if (order < 0) {
            onlyCurrent(m_currentOrder[i++]);
        } else if (order > 0) {
            onlyOlder(m_olderOrder[j++]);
        } else if (here.isFolder() != gone.isFolder()) {
            m_removed.push_back({current, m_olderOrder[j++]});
            ++i;
        } else if (here.isFolder()) {
            match(m_currentOrder[i], m_olderOrder[j]);
            pending.push_back({m_currentOrder[i++], m_olderOrder[j++], current});
        } else {
            matchFile(current, m_currentOrder[i++], m_olderOrder[j++]);
        }
    }
}

// Deepest folders first, so each folder takes in what its subfolders took in.
void TreeComparison::adjustFolders(const std::vector<FolderPair>& visited)
{
    for (auto it = visited.rbegin(); it != visited.rend() && !m_adjust.empty(); ++it) {
        const auto found = m_adjust.find(it->current);
        if (found == m_adjust.end() || found->second == 0)
            continue;
        m_delta[it->current] += found->second;
        if (it->parent != kNone)
            m_adjust[it->parent] += found->second;
    }
    m_adjust.clear();
    // What the older scan never saw has no change to show.
    if (m_older->stopped()) {
        for (std::uint32_t i = 0; i < m_delta.size(); ++i) {
            if (m_counterpart[i] == kNone)
                m_delta[i] = 0;
        }
    }
}

EntryChange TreeComparison::change(FolderItem item) const
{
    const std::uint32_t index = item.index();
    if (m_counterpart[index] == kNone)
        return m_older->stopped() ? EntryChange::unknown : EntryChange::added;
    if (m_delta[index] == 0)
        return EntryChange::unchanged;
    return m_delta[index] > 0 ? EntryChange::grown : EntryChange::shrunk;
}

FolderItem TreeComparison::counterpart(FolderItem item) const
{
    const std::uint32_t older = m_counterpart[item.index()];
    return older == kNone ? FolderItem() : FolderItem(m_older.get(), older);
}

std::vector<FolderItem> TreeComparison::removedIn(FolderItem folder) const
{
    const auto [first, last] =
        std::equal_range(m_removed.begin(), m_removed.end(), Removed{folder.index(), 0},
                         [](const Removed& a, const Removed& b) { return a.folder < b.folder; });
    std::vector<FolderItem> items;
    for (auto it = first; it != last; ++it)
        items.emplace_back(m_older.get(), it->older);
    return items;
}
