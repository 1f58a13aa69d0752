// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "TreeIndex.h"

#include <cstdint>
#include <string>
#include <vector>

// What a result shows more than once because the walk followed links to folders: the link
// each entry was reached through, where the entry really is, and every other place the
// result shows the same file. A link's recorded target is what the walk saw, so an action
// goes where the user saw it lead, not where the link points by the time they act.
// Built from a tree, its index and its root path; costs nothing without followed links.
// Immutable once built; any thread. The tree and the index outlive it.
class LinkAliases
{
public:
    LinkAliases(const FolderTree& tree, const TreeIndex& index, std::string rootPath);

    [[nodiscard]] bool empty() const { return m_links.empty(); }
    // The followed link at or above `node` that is nearest to it; TreeIndex::kNone if none.
    [[nodiscard]] std::uint32_t linkAbove(std::uint32_t node) const;
    // Where the followed link `link` led (absolute).
    [[nodiscard]] const std::string& targetOf(std::uint32_t link) const;
    // The entry's path on the disk: through a followed link, the link's target and the
    // names below it; else the root path and the names below it.
    [[nodiscard]] std::string realPathOf(std::uint32_t node) const;
    // Every entry of the result that is the same file or folder as `node`, itself included,
    // in index order.
    [[nodiscard]] std::vector<std::uint32_t> samePlaces(std::uint32_t node) const;
    // Followed links whose content the result also shows elsewhere (at the target itself,
    // or under an earlier link to the same target), sorted: what is below them is counted
    // where it is shown first, so each file counts once.
    [[nodiscard]] const std::vector<std::uint32_t>& repeatedFolders() const { return m_repeated; }

private:
    struct Link
    {
        std::uint32_t node;
        std::string target;
    };
    [[nodiscard]] const Link* linkAt(std::uint32_t node) const;
    [[nodiscard]] std::string pathBelow(std::string base, std::uint32_t top,
                                        std::uint32_t node) const;
    // The entry `relative` ("a/b", empty for `from` itself) names below `from`.
    [[nodiscard]] std::uint32_t find(std::uint32_t from, std::string_view relative) const;
    // Where `path` lies below `base`: nullopt when it does not.
    [[nodiscard]] static std::optional<std::string_view> below(std::string_view path,
                                                               std::string_view base);

    const FolderTree& m_tree;
    const TreeIndex& m_index;
    std::string m_root;
    std::vector<Link> m_links; // sorted by node
    std::vector<std::uint32_t> m_repeated;
};
