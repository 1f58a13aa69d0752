// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// The outcome of taking one entry out of a finished tree.
//
// Every record keeps its index and its id, except one: when the removed entry was not the
// last of its folder's child block, the block's last entry moves into the freed slot (a
// block stays contiguous), so `moved` maps that entry's old index to its new one. Its
// subtree stays where it was. The removed subtree's slots stay in the arena, unreachable.
struct TreeRemoval
{
    std::shared_ptr<const FolderTree> tree; // the edited copy
    const FolderTree* source = nullptr;     // the tree it was made from (not owned)
    std::uint32_t removed = 0;              // index of the removed entry in the old tree
    std::uint32_t parent = 0;               // its folder, same index in both trees
    std::int64_t removedSize = 0;
    struct Move
    {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
    };
    std::optional<Move> moved;
};

// Copies `tree` without the entry at the end of `pathFromRoot` (node indices from the root
// down to the entry) and with every folder above it smaller by the entry's size. Node
// fields other than the name, size and child block are copied as they are. Returns nothing
// when the path is not a chain of parent and child starting at the root, or names the root
// itself. The old tree is not touched. Any thread; the copy costs O(entries in the tree).
[[nodiscard]] std::optional<TreeRemoval> removeEntry(const FolderTree& tree,
                                                     std::span<const std::uint32_t> pathFromRoot);

// The outcome of putting a fresh scan of one folder in place of its subtree.
//
// Every record outside the folder's subtree keeps its index and id, except the root, which
// stays last and so moves to `newRoot`. The folder keeps its index; what lies below it is
// the fresh scan's, at new indices; the old subtree's slots stay in the arena, unreachable.
struct TreeSplice
{
    std::shared_ptr<const FolderTree> tree; // the edited copy
    const FolderTree* source = nullptr;     // the tree it was made from (not owned)
    std::uint32_t folder = 0;               // the refreshed folder in the old tree
    std::uint32_t oldRoot = 0;
    std::uint32_t newRoot = 0;
    // The refreshed folder in the new tree: the same index, unless it is the root.
    [[nodiscard]] std::uint32_t folderAfter() const { return folder == oldRoot ? newRoot : folder; }
    std::int64_t sizeChange = 0; // of the folder and of every folder above it
};

// Copies `tree` with the subtree of the folder at the end of `pathFromRoot` (node indices
// from the root down) replaced by what the root of `fresh` holds, and every folder above
// it changed by the difference in size. The folder keeps its name; its figures, day and
// children are the fresh root's. Returns nothing when the path is not a chain from the root
// to a folder, when `fresh`'s root is not a folder, or when the two trees count different
// measures. Neither tree is touched. Any thread; costs O(entries of both trees).
[[nodiscard]] std::optional<TreeSplice> spliceSubtree(const FolderTree& tree,
                                                      std::span<const std::uint32_t> pathFromRoot,
                                                      const FolderTree& fresh);
