// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTreeEdit.h"

#include <vector>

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

// Marks the removed entry and everything below it; those slots are copied as blanks.
std::vector<bool> subtreeOf(const FolderTree& tree, std::uint32_t top)
{
    std::vector<bool> inside(tree.nodeCount(), false);
    std::vector<std::uint32_t> pending{top};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        inside[index] = true;
        const FolderNode& node = tree.node(index);
        for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i)
            pending.push_back(node.firstChild + i);
    }
    return inside;
}

} // namespace

std::optional<TreeRemoval> removeEntry(const FolderTree& tree,
                                       std::span<const std::uint32_t> pathFromRoot)
{
    const std::uint32_t root = tree.root().index();
    if (!isChainFromRoot(tree, pathFromRoot) || root + 1 != tree.nodeCount())
        return std::nullopt;
    TreeRemoval result;
    result.source = &tree;
    result.removed = pathFromRoot.back();
    result.parent = pathFromRoot[pathFromRoot.size() - 2];
    result.removedSize = tree.node(result.removed).size();
    const FolderNode& parent = tree.node(result.parent);
    const std::uint32_t last = parent.firstChild + tree.childCount(parent) - 1;
    if (result.removed != last)
        result.moved = TreeRemoval::Move{last, result.removed};

    const std::vector<bool> blank = subtreeOf(tree, result.removed);
    std::vector<bool> above(tree.nodeCount(), false);
    for (std::size_t i = 0; i + 1 < pathFromRoot.size(); ++i)
        above[pathFromRoot[i]] = true;

    FolderTreeBuilder builder;
    builder.keepIdentityOf(tree);
    builder.setCountsDiskUsage(tree.countsDiskUsage()); // copied figures keep their meaning
    // Appended in batches: the builder's per-call work then costs little per node.
    std::vector<FolderNode> batch;
    batch.reserve(kBatch);
    for (std::uint32_t index = 0; index <= root; ++index) {
        const bool movedHere = result.moved && index == result.removed;
        FolderNode node = movedHere ? builder.copyNode(tree, tree.node(last))
                          : blank[index] || (result.moved && index == last)
                              ? builder.makeNode({}, false)
                              : builder.copyNode(tree, tree.node(index));
        if (above[index])
            node.setSize(node.size() - result.removedSize);
        if (index == result.parent)
            builder.setChildren(node, node.firstChild, tree.childCount(tree.node(index)) - 1,
                                node.size());
        if (index != root)
            batch.push_back(node);
        if (batch.size() == kBatch || index == root) {
            builder.appendBlock(batch.data(), batch.size());
            batch.clear();
        }
        if (index == root)
            result.tree = builder.finish(node);
    }
    return result;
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
    std::vector<bool> blank = subtreeOf(tree, result.folder);
    blank[result.folder] = false;
    std::vector<bool> above(tree.nodeCount(), false);
    for (const std::uint32_t index : pathFromRoot)
        above[index] = true;

    FolderTreeBuilder builder;
    builder.keepIdentityOf(tree);
    builder.setCountsDiskUsage(tree.countsDiskUsage());
    std::vector<FolderNode> batch;
    batch.reserve(kBatch);
    const auto copied = [&](std::uint32_t index) {
        if (blank[index])
            return builder.makeNode({}, false);
        if (index != result.folder)
            return builder.copyNode(tree, tree.node(index));
        FolderNode folder = builder.copyNode(fresh, freshRoot, tree.name(tree.node(index)));
        folder.firstChild += root; // where the fresh entries begin
        return folder;
    };
    for (std::uint32_t index = 0; index < root; ++index) {
        FolderNode node = copied(index);
        if (above[index] && index != result.folder)
            node.setSize(node.size() + result.sizeChange);
        appendBatched(builder, batch, node);
    }
    for (std::uint32_t index = 0; index < freshBelow; ++index) {
        FolderNode node = builder.copyNode(fresh, fresh.node(index));
        if (node.isFolder())
            node.firstChild += root;
        appendBatched(builder, batch, node);
    }
    builder.appendBlock(batch.data(), batch.size());
    FolderNode top = result.folder == root ? copied(root) : builder.copyNode(tree, tree.node(root));
    if (result.folder != root)
        top.setSize(top.size() + result.sizeChange);
    result.tree = builder.finish(top);
    return result;
}
