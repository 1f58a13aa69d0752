// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTreeEdit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::size_t kBatch = 4096;

bool isChainFromRoot(const FolderTree& tree, std::span<const std::uint32_t> path,
                     std::size_t shortest = 2)
{
    if (path.size() < shortest || path.front() != tree.root().index())
        return false;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const FolderNode& parent = tree.node(path[i - 1]);
        if (!parent.isFolder() || path[i] < parent.firstChild ||
            path[i] >= parent.firstChild + tree.childCount(parent))
            return false;
    }
    return true;
}

// Marks a removed entry and everything below it; those slots are copied as blanks.
void markSubtree(const FolderTree& tree, std::uint32_t top, std::vector<bool>& inside)
{
    std::vector<std::uint32_t> pending{top};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        inside[index] = true;
        const FolderNode& node = tree.node(index);
        for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i)
            pending.push_back(node.firstChild + i);
    }
}

// What the copy changes, by index in the old tree.
struct EditPlan
{
    TreeRemoval removal;
    std::vector<bool> blank;          // slots copied as blanks
    std::vector<std::int64_t> shrink; // by how much a folder gets smaller
    std::unordered_map<std::uint32_t, std::uint32_t> removedFrom; // folder -> children removed
    std::unordered_map<std::uint32_t, std::uint32_t> sourceOf;    // new slot -> moved entry
};

// The kept paths: no entry twice, none below another removed one.
std::vector<std::span<const std::uint32_t>>
topmostPaths(std::span<const std::vector<std::uint32_t>> paths)
{
    std::vector<std::span<const std::uint32_t>> sorted(paths.begin(), paths.end());
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.size() < b.size(); });
    std::vector<std::span<const std::uint32_t>> kept;
    std::unordered_set<std::uint32_t> removed;
    for (std::span<const std::uint32_t> path : sorted) {
        if (std::any_of(path.begin(), path.end(), [&](auto node) { return removed.count(node); }))
            continue;
        removed.insert(path.back());
        kept.push_back(path);
    }
    return kept;
}

// Where removed entries leave holes in a block, its last survivors move in.
void planMoves(const FolderTree& tree, std::uint32_t folder, EditPlan& plan)
{
    const FolderNode& node = tree.node(folder);
    const std::uint32_t first = node.firstChild;
    const std::uint32_t count = tree.childCount(node);
    const std::uint32_t kept = count - plan.removedFrom.at(folder);
    std::vector<std::uint32_t> holes;
    std::vector<std::uint32_t> tail;
    for (std::uint32_t i = 0; i < count; ++i) {
        const bool removed = plan.blank[first + i];
        if (i < kept && removed)
            holes.push_back(first + i);
        else if (i >= kept && !removed)
            tail.push_back(first + i);
    }
    std::reverse(tail.begin(), tail.end()); // the last entry fills the first hole
    for (std::size_t i = 0; i < holes.size(); ++i) {
        plan.removal.moves.push_back({tail[i], holes[i]});
        plan.sourceOf[holes[i]] = tail[i];
    }
    for (std::uint32_t i = kept; i < count; ++i)
        plan.blank[first + i] = true;
}

std::optional<EditPlan> planRemoval(const FolderTree& tree,
                                    std::span<const std::vector<std::uint32_t>> paths)
{
    if (paths.empty() || tree.root().index() + 1 != tree.nodeCount())
        return std::nullopt;
    for (const std::vector<std::uint32_t>& path : paths)
        if (!isChainFromRoot(tree, path))
            return std::nullopt;
    EditPlan plan;
    plan.removal.source = &tree;
    plan.blank.assign(tree.nodeCount(), false);
    plan.shrink.assign(tree.nodeCount(), 0);
    for (std::span<const std::uint32_t> path : topmostPaths(paths)) {
        const TreeRemoval::Entry entry{path.back(), path[path.size() - 2],
                                       tree.node(path.back()).size()};
        plan.removal.entries.push_back(entry);
        plan.removal.removedSize += entry.size;
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            plan.shrink[path[i]] += entry.size;
        ++plan.removedFrom[entry.parent];
        markSubtree(tree, entry.removed, plan.blank);
    }
    for (const auto& [folder, count] : plan.removedFrom)
        planMoves(tree, folder, plan);
    return plan;
}

// The node for slot `index` of the copy.
FolderNode copyFor(const FolderTree& tree, const EditPlan& plan, std::uint32_t index,
                   FolderTreeBuilder& builder)
{
    const auto moved = plan.sourceOf.find(index);
    const std::uint32_t source = moved != plan.sourceOf.end() ? moved->second : index;
    if (moved == plan.sourceOf.end() && plan.blank[index])
        return builder.makeNode({}, false);
    FolderNode node = builder.copyNode(tree, tree.node(source));
    const std::int64_t size = node.size() - plan.shrink[source];
    if (const auto removed = plan.removedFrom.find(source); removed != plan.removedFrom.end())
        builder.setChildren(node, node.firstChild,
                            tree.childCount(tree.node(source)) - removed->second, size);
    else
        node.setSize(size);
    return node;
}

} // namespace

std::optional<TreeRemoval> removeEntries(const FolderTree& tree,
                                         std::span<const std::vector<std::uint32_t>> pathsFromRoot)
{
    std::optional<EditPlan> plan = planRemoval(tree, pathsFromRoot);
    if (!plan)
        return std::nullopt;
    const std::uint32_t root = tree.root().index();
    FolderTreeBuilder builder;
    builder.keepIdentityOf(tree);
    builder.setCountsDiskUsage(tree.countsDiskUsage()); // copied figures keep their meaning
    // Appended in batches: the builder's per-call work then costs little per node.
    std::vector<FolderNode> batch;
    batch.reserve(kBatch);
    for (std::uint32_t index = 0; index < root; ++index) {
        batch.push_back(copyFor(tree, *plan, index, builder));
        if (batch.size() == kBatch) {
            builder.appendBlock(batch.data(), batch.size());
            batch.clear();
        }
    }
    if (!batch.empty())
        builder.appendBlock(batch.data(), batch.size());
    plan->removal.tree = builder.finish(copyFor(tree, *plan, root, builder));
    return std::move(plan->removal);
}

std::optional<TreeRemoval> removeEntry(const FolderTree& tree,
                                       std::span<const std::uint32_t> pathFromRoot)
{
    const std::vector<std::vector<std::uint32_t>> paths{
        std::vector<std::uint32_t>(pathFromRoot.begin(), pathFromRoot.end())};
    return removeEntries(tree, paths);
}

namespace {

// Appends `node` through `batch`, flushing it when full.
void appendBatched(FolderTreeBuilder& builder, std::vector<FolderNode>& batch,
                   const FolderNode& node)
{
    batch.push_back(node);
    if (batch.size() == kBatch) {
        builder.appendBlock(batch.data(), batch.size());
        batch.clear();
    }
}

// The path of the chain's end relative to the root ("a/b"; empty for the root).
std::string relativePathOf(const FolderTree& tree, std::span<const std::uint32_t> pathFromRoot)
{
    std::string path;
    for (std::size_t i = 1; i < pathFromRoot.size(); ++i) {
        if (!path.empty())
            path += '/';
        path += tree.name(tree.node(pathFromRoot[i]));
    }
    return path;
}

// The links below `folder` are the fresh scan's now, at their place in the whole tree.
void replaceLinksBelow(std::vector<FollowedLink>& links, const std::string& folder,
                       const FolderTree& fresh)
{
    const auto below = [&](const std::string& place) {
        return folder.empty() ||
               (place.size() > folder.size() && place.compare(0, folder.size(), folder) == 0 &&
                place[folder.size()] == '/');
    };
    std::erase_if(links, [&](const FollowedLink& link) { return below(link.place); });
    for (const FollowedLink& link : fresh.followedLinks())
        links.push_back({folder.empty() ? link.place : folder + '/' + link.place, link.target});
}

} // namespace

std::optional<TreeSplice> spliceSubtree(const FolderTree& tree,
                                        std::span<const std::uint32_t> pathFromRoot,
                                        const FolderTree& fresh)
{
    const std::uint32_t root = tree.root().index();
    const FolderNode& freshRoot = fresh.node(fresh.root().index());
    if (!isChainFromRoot(tree, pathFromRoot, 1) || root + 1 != tree.nodeCount() ||
        !tree.node(pathFromRoot.back()).isFolder() || !freshRoot.isFolder() ||
        fresh.countsDiskUsage() != tree.countsDiskUsage())
        return std::nullopt;
    TreeSplice result;
    result.source = &tree;
    result.folder = pathFromRoot.back();
    result.oldRoot = root;
    const std::uint32_t freshBelow = fresh.root().index(); // fresh entries below its root
    result.newRoot = root + freshBelow;
    result.sizeChange = freshRoot.size() - tree.node(result.folder).size();

    // Everything but the root is kept as it is, shared with the old tree; only the folder
    // and the folders above it change. The old subtree stays behind, unreachable.
    FolderTreeBuilder builder(tree, root);
    builder.keepIdentityOf(tree);
    builder.setCountsDiskUsage(tree.countsDiskUsage());
    replaceLinksBelow(builder.followedLinks(), relativePathOf(tree, pathFromRoot), fresh);
    // The folder: its own name, the fresh root's figures, day and children.
    const auto refreshed = [&] {
        FolderNode folder = builder.copyNode(fresh, freshRoot, tree.name(tree.node(result.folder)));
        folder.firstChild += root; // where the fresh entries begin
        return folder;
    };
    if (result.folder != root) {
        builder.replaceNode(result.folder, refreshed());
        for (std::size_t i = 1; i + 1 < pathFromRoot.size(); ++i) {
            FolderNode above = tree.node(pathFromRoot[i]);
            above.setSize(above.size() + result.sizeChange);
            builder.replaceNode(pathFromRoot[i], above);
        }
    }
    std::vector<FolderNode> batch;
    batch.reserve(kBatch);
    for (std::uint32_t index = 0; index < freshBelow; ++index) {
        FolderNode node = builder.copyNode(fresh, fresh.node(index));
        if (node.isFolder())
            node.firstChild += root;
        appendBatched(builder, batch, node);
    }
    builder.appendBlock(batch.data(), batch.size());
    FolderNode top = result.folder == root ? refreshed() : tree.node(root);
    if (result.folder != root)
        top.setSize(top.size() + result.sizeChange);
    result.tree = builder.finish(top);
    return result;
}
