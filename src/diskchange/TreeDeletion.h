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
//
// Works without recursion, whatever the depth: the folders being emptied are a stack, of
// which at most kMaxOpenFolders keep a descriptor; one closed is reopened as its child's
// "..", and kept only when it is the folder opened before (device, inode and mount).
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
    static constexpr std::size_t kMaxOpenFolders = 32;

    TreeDeletion(std::shared_ptr<const FolderTree> tree, std::shared_ptr<std::atomic<bool>> stop,
                 std::shared_ptr<std::atomic<std::uint64_t>> done);

    // Also ends the work between entries once `superseded` says so (any thread's answer,
    // asked on the working one).
    void stopWhen(std::function<bool()> superseded) { m_superseded = std::move(superseded); }
    [[nodiscard]] Outcome run(const std::vector<Target>& targets);
    // The recorded entries of `top`'s subtree, itself included.
    [[nodiscard]] static std::uint64_t entriesIn(const FolderTree& tree, std::uint32_t top);

private:
    // A folder being emptied.
    struct Frame
    {
        std::uint32_t node = 0;
        int fd = -1; // -1 while closed to bound the descriptors, or once it cannot be reached
        std::int64_t inode = 0;
        std::uint32_t next = 0;  // its next recorded child to deal with
        bool all = true;         // whether every child dealt with is gone
        std::size_t removed = 0; // the size of m_outcome.removed when it was opened
    };
    enum class Step
    {
        gone,
        left,
        opened // a folder, now the top frame
    };

    bool deleteTop(const Target& target);
    int openTargetFolder(const Target& target);
    bool deleteTree(const Target& target);
    Step enter(int folderFd, std::uint32_t node, const char* name, const ItemFacts& expected);
    bool openFolder(int folderFd, std::uint32_t node, const char* name, std::int64_t inode);
    void deleteNextChild();
    bool closeFolder();
    int reachParentOf(int fd);
    void leave(std::uint32_t node, const QString& why);
    void noteProblem(std::uint32_t node, const QString& why);
    [[nodiscard]] QByteArray pathOf(std::uint32_t node) const;
    [[nodiscard]] bool stopped();

    std::shared_ptr<const FolderTree> m_tree;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<std::uint64_t>> m_done;
    std::function<bool()> m_superseded;
    Outcome m_outcome;
    // The folders being emptied: the target first, each the parent of the next. Those from
    // m_firstOpen on hold a descriptor (but for any that cannot be reached).
    std::vector<Frame> m_frames;
    std::size_t m_firstOpen = 0;
    QByteArray m_topPath; // the target's path and its name in its folder
    QByteArray m_topName;
    int m_baseFd = -1;          // the target's folder, open while it is dealt with
    std::int64_t m_device = -1; // the target's device, which the deletion keeps to
};
