// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small result trees written inline for tests, screenshots and benchmarks:
//   folder("root", {file("b", 5), folder("a", {file("x", 1)})})
// A folder's size is the sum of its children's, as a scan makes it.
struct FixtureEntry
{
    std::string name;
    std::int64_t size = 0;
    bool isFolder = false;
    std::vector<FixtureEntry> children;
    std::uint16_t day = ModifiedDay::kUnknown; // modification day
    bool notRegular = false;                   // a link, device, pipe or socket
};

// The entry modified at `seconds` since the epoch.
inline FixtureEntry modifiedAt(FixtureEntry entry, std::int64_t seconds)
{
    entry.day = ModifiedDay::fromSeconds(seconds);
    return entry;
}

inline FixtureEntry file(std::string name, std::int64_t size)
{
    return {std::move(name), size, false, {}, ModifiedDay::kUnknown};
}

inline FixtureEntry link(std::string name)
{
    FixtureEntry entry{std::move(name), 0, false, {}};
    entry.notRegular = true;
    return entry;
}

inline FixtureEntry folder(std::string name, std::vector<FixtureEntry> children)
{
    return {std::move(name), 0, true, std::move(children), ModifiedDay::kUnknown};
}

// Appends the entry's subtree and returns its node, not yet placed in a parent block.
inline FolderNode buildFixtureNode(FolderTreeBuilder& builder, const FixtureEntry& entry)
{
    FolderNode node = builder.makeNode(entry.name, entry.isFolder, entry.day);
    if (!entry.isFolder) {
        node.setSize(entry.size);
        if (entry.notRegular)
            node.setFlags(node.flags() | FolderNode::kNotRegular);
        return node;
    }
    std::vector<FolderNode> children;
    std::int64_t total = 0;
    for (const FixtureEntry& child : entry.children) {
        children.push_back(buildFixtureNode(builder, child));
        total += children.back().size();
    }
    const std::uint32_t first = builder.appendBlock(children.data(), children.size());
    builder.setChildren(node, first, std::uint32_t(children.size()), total);
    return node;
}

inline std::shared_ptr<const FolderTree> buildFixtureTree(const FixtureEntry& root)
{
    FolderTreeBuilder builder;
    const FolderNode node = buildFixtureNode(builder, root);
    return builder.finish(node);
}

// Node indices from the root down to the entry reached by `names`.
inline std::vector<std::uint32_t> pathTo(const FolderTree& tree, const QStringList& names)
{
    std::vector<std::uint32_t> path{tree.root().index()};
    FolderItem at = tree.root();
    for (const QString& name : names) {
        for (const FolderItem& child : at.children())
            if (child.name() == name)
                at = child;
        path.push_back(at.index());
    }
    return path;
}
