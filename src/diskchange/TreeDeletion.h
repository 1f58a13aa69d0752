// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ItemFacts.h"
#include "PathChain.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Deletes items permanently, exactly as the result recorded them: an entry goes only when
// it is still what the scan saw (kind, size, identity where recorded); a folder goes only
// once everything in it has gone, so whatever was added since the scan keeps its folder.
// Never follows a link and never leaves the device of the item it started from: every
// step is an openat/fstatat/unlinkat relative to an open folder, with O_NOFOLLOW, and the
// device is compared at each entry.
//
// Runs where it is called and may block on the file system: BackgroundWork only. The tree
// is shared and only read. `stop` (another thread may raise it) ends the work between
// entries; `done` counts the recorded entries dealt with, for progress.
class TreeDeletion
{
public:
    struct Target
    {
        std::uint32_t node = 0;
        QByteArray path;    // absolute
        ItemFacts expected; // what the user agreed to delete
        PathChain chain;    // the way the scan reached it; empty: its folder by `path`
    };
    struct Outcome
    {
        // The topmost recorded entries that are gone, each with everything below it.
        std::vector<std::uint32_t> removed;
        std::uint64_t entriesLeft = 0; // recorded entries still there
        std::vector<QString> problems; // the first kMaxProblems, "path: why"
        bool stopped = false;
        bool superseded = false; // stopped because the result it was decided on moved on
    };
    static constexpr std::size_t kMaxProblems = 20;

    TreeDeletion(std::shared_ptr<const FolderTree> tree, std::shared_ptr<std::atomic<bool>> stop,
                 std::shared_ptr<std::atomic<std::uint64_t>> done);

    // Also ends the work between entries once `superseded` says so (any thread's answer,
    // asked on the working one).
    void stopWhen(std::function<bool()> superseded) { m_superseded = std::move(superseded); }
    [[nodiscard]] Outcome run(const std::vector<Target>& targets);
    // The recorded entries of `top`'s subtree, itself included.
    [[nodiscard]] static std::uint64_t entriesIn(const FolderTree& tree, std::uint32_t top);

private:
    bool deleteTop(const Target& target);
    bool deleteEntry(int folderFd, std::uint32_t node, const QByteArray& path,
                     const ItemFacts& expected, std::int64_t device);
    bool deleteFolderContent(int fd, std::uint32_t node, const QByteArray& path,
                             std::int64_t device);
    void leave(std::uint32_t node, const QByteArray& path, const QString& why);
    [[nodiscard]] bool stopped();

    std::shared_ptr<const FolderTree> m_tree;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<std::uint64_t>> m_done;
    std::function<bool()> m_superseded;
    Outcome m_outcome;
};
