// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The outcome of taking entries out of a finished tree, in one edit.
//
// Every record keeps its index and its id, except the ones that move: a folder's child
// block stays contiguous, so where removed entries leave holes in it, the block's last
// surviving entries move into them, and `moves` maps each such entry's old index to its
// new one. Their subtrees stay where they were. The removed subtrees' slots stay in the
// arena, unreachable.
struct TreeRemoval
{
    struct Entry
    {
        std::uint32_t removed = 0; // index of a removed entry in the old tree
        std::uint32_t parent = 0;  // its folder in the old tree (it may move too)
        std::int64_t size = 0;
    };
    struct Move
    {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
    };

    std::shared_ptr<const FolderTree> tree; // the edited copy
    const FolderTree* source = nullptr;     // the tree it was made from (not owned)
    std::vector<Entry> entries;             // none lies below another
    std::int64_t removedSize = 0;           // the sum of the entries' sizes
    std::vector<Move> moves;                // no entry moves twice; no `to` is a `from`
};

// Copies `tree` without the entries at the ends of `pathsFromRoot` (each the node indices
// from the root down to the entry) and with every folder above them smaller by their
// sizes. An entry below another one removed, or named twice, counts once. Node fields
// other than the name, size and child block are copied as they are. Returns nothing when
// a path is not a chain of parent and child starting at the root, names the root itself,
// or no path is given. The old tree is not touched. Any thread; the copy costs
// O(entries in the tree).
[[nodiscard]] std::optional<TreeRemoval>
removeEntries(const FolderTree& tree, std::span<const std::vector<std::uint32_t>> pathsFromRoot);
// The same for one entry.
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
// measures. Neither tree is touched: the copy shares `tree`'s storage and puts what
// changes in storage of its own. Any thread; costs O(entries of `fresh` plus the depth of
// the folder), not O(entries of `tree`).
[[nodiscard]] std::optional<TreeSplice> spliceSubtree(const FolderTree& tree,
                                                      std::span<const std::uint32_t> pathFromRoot,
                                                      const FolderTree& fresh);
