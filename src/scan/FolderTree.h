// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The scan result: an immutable, compact tree. Entries live in one arena of 24-byte
// nodes and one arena of name bytes; a folder's children are one contiguous block of
// nodes, in directory-listing order. Both arenas grow in fixed-size chunks, so building
// never copies what is already stored and the peak memory stays close to the final size.
//
// Thread safety: a finished tree is never modified and may be read from any thread.
// Ownership: share the tree as std::shared_ptr<const FolderTree>; FolderItem handles do
// not own it and must not outlive it.

class FolderTree;

// 128-bit identity of one record, fresh for every record of every scan. Derived from a
// random per-tree key and the node's index, so it costs no memory per entry.
struct ItemId
{
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    friend bool operator==(const ItemId&, const ItemId&) = default;
    [[nodiscard]] QString toString() const; // UUID-style text
};

// The stored form of one entry.
struct FolderNode
{
    static constexpr std::uint8_t kFolder = 1;

    std::int64_t size = 0;        // bytes; a folder's is the sum of its children's
    std::uint32_t firstChild = 0; // index of the first child node (folders only)
    std::uint32_t childCount = 0;
    std::uint32_t nameOffsetLow = 0; // 40-bit offset into the name arena
    std::uint8_t nameOffsetHigh = 0;
    std::uint8_t flags = 0;
    std::uint16_t nameLength = 0;

    [[nodiscard]] bool isFolder() const { return flags & kFolder; }
    [[nodiscard]] std::uint64_t nameOffset() const
    {
        return (std::uint64_t(nameOffsetHigh) << 32) | nameOffsetLow;
    }
    void setNameOffset(std::uint64_t offset)
    {
        nameOffsetLow = std::uint32_t(offset);
        nameOffsetHigh = std::uint8_t(offset >> 32);
    }
};
static_assert(sizeof(FolderNode) == 24);

// A light handle on one record of a tree (a pointer and an index), copied freely.
class FolderItem
{
public:
    FolderItem() = default;
    FolderItem(const FolderTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}

    [[nodiscard]] bool isValid() const { return m_tree != nullptr; }
    [[nodiscard]] ItemId id() const;
    [[nodiscard]] std::string_view nameBytes() const; // the raw name, as the file system has it
    [[nodiscard]] QString name() const;               // for display; invalid UTF-8 is shown lossily
    [[nodiscard]] std::int64_t size() const;
    [[nodiscard]] bool isFolder() const; // true when children are present (possibly none)
    [[nodiscard]] std::uint32_t childCount() const;
    [[nodiscard]] FolderItem child(std::uint32_t row) const; // in listing order
    [[nodiscard]] std::vector<FolderItem> children() const;  // in listing order

    [[nodiscard]] const FolderTree* tree() const { return m_tree; }
    [[nodiscard]] std::uint32_t index() const { return m_index; }
    friend bool operator==(const FolderItem&, const FolderItem&) = default;

private:
    const FolderTree* m_tree = nullptr;
    std::uint32_t m_index = 0;
};

class FolderTree
{
public:
    static constexpr std::size_t kNodesPerChunk = 1u << 15;
    static constexpr std::size_t kNameChunkBytes = 1u << 20;

    [[nodiscard]] FolderItem root() const { return FolderItem(this, m_root); }
    [[nodiscard]] std::size_t nodeCount() const { return m_nodeCount; }
    [[nodiscard]] const FolderNode& node(std::uint32_t index) const
    {
        return m_nodes[index / kNodesPerChunk][index % kNodesPerChunk];
    }
    [[nodiscard]] std::string_view name(const FolderNode& node) const;
    [[nodiscard]] ItemId idOf(std::uint32_t index) const;
    // Bytes held by the arenas (for benchmarks).
    [[nodiscard]] std::size_t memoryBytes() const;

private:
    friend class FolderTreeBuilder;
    FolderTree() = default;

    std::vector<std::unique_ptr<FolderNode[]>> m_nodes;
    std::vector<std::unique_ptr<char[]>> m_names;
    std::size_t m_nodeCount = 0;
    std::uint32_t m_root = 0;
    std::array<std::uint64_t, 2> m_idKey{};
};

// Builds a tree in post-order: a folder's children are appended as one block once all of
// them are known, then the folder itself goes into its parent's block; the root is last.
// A failed subtree is dropped with rollback() to a mark taken before it started.
// Not thread-safe: one builder belongs to one walk.
class FolderTreeBuilder
{
public:
    FolderTreeBuilder();

    struct Mark
    {
        std::size_t nodes = 0;
        std::uint64_t names = 0;
    };

    // Stores a name; returns a node with the name set, size 0, no children.
    [[nodiscard]] FolderNode makeNode(std::string_view name, bool isFolder);
    // Appends children as one contiguous block; returns the index of the first.
    std::uint32_t appendBlock(const FolderNode* nodes, std::size_t count);
    [[nodiscard]] Mark mark() const { return {m_tree->m_nodeCount, m_nameEnd}; }
    // A record built at the same index as one of `original`'s gets the same id: for edits
    // that copy a finished tree and keep the identity of what they leave unchanged.
    void keepIdentityOf(const FolderTree& original);
    void rollback(Mark mark);
    // Appends the root and hands the finished tree over; the builder is spent.
    [[nodiscard]] std::shared_ptr<const FolderTree> finish(const FolderNode& root);

    // Convenience for tests and small fixtures: sets a folder node's child block.
    static void setChildren(FolderNode& folder, std::uint32_t first, std::uint32_t count,
                            std::int64_t size)
    {
        folder.firstChild = first;
        folder.childCount = count;
        folder.size = size;
    }

private:
    std::uint32_t appendNode(const FolderNode& node);

    std::unique_ptr<FolderTree> m_tree;
    std::uint64_t m_nameEnd = 0; // global offset of the next free name byte
};
