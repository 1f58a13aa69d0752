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
    // Folder pairs still to match, walked without recursion.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
    if (comparison->m_current->node(currentRoot).isFolder() &&
        comparison->m_older->node(olderRoot).isFolder())
        pending.emplace_back(currentRoot, olderRoot);
    while (!pending.empty()) {
        const auto [folder, olderFolder] = pending.back();
        pending.pop_back();
        comparison->matchFolders(folder, olderFolder, pending);
    }
    std::stable_sort(comparison->m_removed.begin(), comparison->m_removed.end(),
                     [](const Removed& a, const Removed& b) { return a.folder < b.folder; });
    return comparison;
}

void TreeComparison::match(std::uint32_t current, std::uint32_t older)
{
    m_counterpart[current] = older;
    m_delta[current] = m_current->node(current).size() - m_older->node(older).size();
}

// Merges the two folders' children by name.
void TreeComparison::matchFolders(std::uint32_t current, std::uint32_t older,
                                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& pending)
{
    byName(*m_current, current, m_currentOrder);
    byName(*m_older, older, m_olderOrder);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_currentOrder.size() || j < m_olderOrder.size()) {
        if (j == m_olderOrder.size()) {
            ++i; // added: as initialised
            continue;
        }
        const FolderNode& gone = m_older->node(m_olderOrder[j]);
        if (i == m_currentOrder.size()) {
            m_removed.push_back({current, m_olderOrder[j++]});
            continue;
        }
        const FolderNode& here = m_current->node(m_currentOrder[i]);
        const auto order = m_current->name(here) <=> m_older->name(gone);
        if (order < 0) {
            ++i;
        } else if (order > 0) {
            m_removed.push_back({current, m_olderOrder[j++]});
        } else if (here.isFolder() != gone.isFolder()) {
            m_removed.push_back({current, m_olderOrder[j++]});
            ++i;
        } else {
            match(m_currentOrder[i], m_olderOrder[j]);
            if (here.isFolder())
                pending.emplace_back(m_currentOrder[i], m_olderOrder[j]);
            ++i;
            ++j;
        }
    }
}

EntryChange TreeComparison::change(FolderItem item) const
{
    const std::uint32_t index = item.index();
    if (m_counterpart[index] == kNone)
        return EntryChange::added;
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
