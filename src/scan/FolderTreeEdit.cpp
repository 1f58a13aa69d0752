// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTreeEdit.h"

#include <vector>

namespace {

constexpr std::size_t kBatch = 4096;

bool isChainFromRoot(const FolderTree& tree, std::span<const std::uint32_t> path)
{
    if (path.size() < 2 || path.front() != tree.root().index())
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
