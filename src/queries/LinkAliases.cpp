// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAliases.h"

#include <algorithm>
#include <map>
#include <optional>

// Resolves the tree's followed links to node indices once, in the constructor, and answers later
// questions by climbing from an entry to its nearest link. A path on the disk is put together from
// that link's target, or the root path, and the names below it. samePlaces() goes the other way:
// it cuts a real path down to a relative one and walks it from the root and from the links whose
// targets lie above it. linkAt() searches by bisection, so m_links must be sorted before these
// lookups run.
LinkAliases::LinkAliases(const FolderTree& tree, const TreeIndex& index, std::string rootPath)
    : m_tree(tree), m_index(index), m_root(std::move(rootPath))
{
    // Links below an entry that left the result, or a splice, no longer resolve: skipped.
    for (const FollowedLink& link : tree.followedLinks()) {
        const std::uint32_t node = find(tree.root().index(), link.place);
        if (node != TreeIndex::kNone && node != tree.root().index() && !link.target.empty())
            m_links.push_back({node, link.target});
    }
    std::sort(m_links.begin(), m_links.end(),
              [](const Link& a, const Link& b) { return a.node < b.node; });
    // A link's content is shown elsewhere when its target lies in the result outside any
    // link, or when an earlier link (in walk order: the tree's own list) led there too.
    std::map<std::string, std::uint32_t> firstTo;
    // A second pass, because linkAbove() needs the finished, sorted list. It follows the tree's
    // order again, not the index order, to tell which link came first.
    for (const FollowedLink& link : tree.followedLinks()) {
        const std::uint32_t node = find(tree.root().index(), link.place);
        const Link* known = node == TreeIndex::kNone ? nullptr : linkAt(node);
        if (!known)
            continue;
        bool elsewhere = false;
        if (const auto inside = below(known->target, m_root)) {
            // With root /srv and target /srv/data this looks up "data". An entry reached through a
            // link does not count as the target itself.
            const std::uint32_t shown = find(tree.root().index(), *inside);
            elsewhere = shown != TreeIndex::kNone && linkAbove(shown) == TreeIndex::kNone;
        }
        // emplace() inserts nothing when the target is already a key, which marks the second link
        // to a folder. It runs even when elsewhere is already set, so that later links see this
        // one.
        if (!firstTo.emplace(known->target, node).second)
            elsewhere = true;
        if (elsewhere)
            m_repeated.push_back(node);
    }
    std::sort(m_repeated.begin(), m_repeated.end());
}

const LinkAliases::Link* LinkAliases::linkAt(std::uint32_t node) const
{
    const auto at =
        std::lower_bound(m_links.begin(), m_links.end(), node,
                         [](const Link& link, std::uint32_t n) { return link.node < n; });
    return at != m_links.end() && at->node == node ? &*at : nullptr;
}

std::uint32_t LinkAliases::linkAbove(std::uint32_t node) const
{
    if (m_links.empty())
        return TreeIndex::kNone;
    // Starts at the entry itself, so a link is its own nearest link.
    for (std::uint32_t at = node; at != TreeIndex::kNone; at = m_index.parentOf(at))
        if (linkAt(at))
            return at;
    return TreeIndex::kNone;
}

const std::string& LinkAliases::targetOf(std::uint32_t link) const
{
    // Static, so the returned reference stays valid when the entry is no link.
    static const std::string none;
    const Link* found = linkAt(link);
    return found ? found->target : none;
}

std::string LinkAliases::pathBelow(std::string base, std::uint32_t top, std::uint32_t node) const
{
    const std::vector<std::uint32_t> chain = m_index.chainTo(node);
    const auto start = std::find(chain.begin(), chain.end(), top);
    // Skips top itself because base already stands for it. With node equal to top, or top not
    // above node, base comes back unchanged.
    for (auto at = start == chain.end() ? chain.end() : start + 1; at != chain.end(); ++at) {
        if (!base.ends_with('/'))
            base += '/';
        base += m_tree.name(m_tree.node(*at));
    }
    return base;
}

std::string LinkAliases::realPathOf(std::uint32_t node) const
{
    const std::uint32_t link = linkAbove(node);
    if (link == TreeIndex::kNone)
        return pathBelow(m_root, m_tree.root().index(), node);
    return pathBelow(targetOf(link), link, node);
}

std::optional<std::string_view> LinkAliases::below(std::string_view path, std::string_view base)
{
    if (path == base)
        return std::string_view();
    // Dropping the final slash lets the root "/" work: the prefix is then empty and "/a" gives
    // "a".
    const std::string_view prefix = base.ends_with('/') ? base.substr(0, base.size() - 1) : base;
    // The slash test keeps /srv2 from counting as below /srv.
    if (path.size() > prefix.size() + 1 && path.starts_with(prefix) && path[prefix.size()] == '/')
        return path.substr(prefix.size() + 1);
    return std::nullopt;
}

std::uint32_t LinkAliases::find(std::uint32_t from, std::string_view relative) const
{
    std::uint32_t at = from;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view name = relative.substr(0, slash);
        relative =
            slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        const FolderNode& folder = m_tree.node(at);
        std::uint32_t found = TreeIndex::kNone;
        for (std::uint32_t i = 0, count = m_tree.childCount(folder); i < count; ++i)
            if (m_tree.name(m_tree.node(folder.firstChild + i)) == name) {
                found = folder.firstChild + i;
                break;
            }
        if (found == TreeIndex::kNone)
            return found;
        at = found;
    }
    return at;
}

std::vector<std::uint32_t> LinkAliases::samePlaces(std::uint32_t node) const
{
    if (m_links.empty())
        return {node};
    const std::string real = realPathOf(node);
    std::vector<std::uint32_t> places{node};
    const auto offer = [&](std::uint32_t candidate) {
        // The walk may have crossed another link on its way, so the candidate's own real path has
        // to agree.
        if (candidate != TreeIndex::kNone && realPathOf(candidate) == real)
            places.push_back(candidate);
    };
    if (const auto inside = below(real, m_root))
        offer(find(m_tree.root().index(), *inside));
    for (const Link& link : m_links)
        if (const auto inside = below(real, link.target))
            offer(find(link.node, *inside));
    // The entry can turn up again through the root or its own link; sorting puts equal indices
    // side by side, as unique() needs.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}
