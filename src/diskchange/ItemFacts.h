// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What is known of one item: as a result recorded it, or as the disk has it now. Figures a
// result did not record stay empty and are not compared.
struct ItemFacts
{
    enum class Kind
    {
        Missing,
        Folder,
        File,  // a regular file
        Other, // a link, device, pipe or socket
    };
    Kind kind = Kind::Missing;
    std::optional<std::int64_t> length;    // a file's length in bytes
    std::optional<std::int64_t> allocated; // a file's allocated bytes
    std::optional<std::int64_t> device;
    std::optional<std::int64_t> inode;
    std::optional<std::int64_t> modified; // seconds since the epoch
    int error = 0;                        // errno when the item could not be read
};

// One figure that differs, as text for the user.
struct FactDifference
{
    QString what;
    QString recorded;
    QString now;
};

// What the result recorded of `node`: its kind, the size the tree counts (files only:
// a folder's recorded size is the sum of what was below it) and its identity where
// the tree keeps one.
[[nodiscard]] ItemFacts recordedFacts(const FolderTree& tree, std::uint32_t node);
// The item at `path` now, without following a link. May block: never on the GUI thread.
[[nodiscard]] ItemFacts factsOnDisk(const QByteArray& path);
// The same for `name` in the folder open as `folderFd`.
[[nodiscard]] ItemFacts factsOnDisk(int folderFd, const char* name);
// Every figure known on both sides that differs; the kind first.
[[nodiscard]] std::vector<FactDifference> differences(const ItemFacts& recorded,
                                                      const ItemFacts& now);
// The text of a kind ("a folder", "missing").
[[nodiscard]] QString kindText(ItemFacts::Kind kind);
