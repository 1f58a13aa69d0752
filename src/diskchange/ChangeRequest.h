// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ItemFacts.h"
#include "PathChain.h"
#include "TrashCan.h"
#include "TreeDeletion.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A move to the trash or a deletion, bound to the result it was decided on: it owns that
// tree and knows its generation, and whoever owns the result counts generations in
// `current`, raising it with every replacement and edit. Each step re-validates: once
// `current` moved on, the request acts on nothing more and says so, so an event loop
// running in between (a dialog's) can never make it act on another tree.
//
// reread(), trash() and erase() may block on the file system: BackgroundWork only, one
// thread at a time. isCurrent() on any thread. The tree is only read.
class ChangeRequest
{
public:
    enum class Kind
    {
        Trash,
        Delete,
    };
    // One entry of the request.
    struct Target
    {
        std::uint32_t node = 0;
        QByteArray shownPath; // where the result shows it
        QByteArray path;      // where it is on disk: through a followed link, the link's target
        std::vector<QByteArray> otherPlaces; // where else the result shows the same item
        PathChain chain;                     // the way the scan reached it; empty: by `path`
        QString wayProblem;                  // what reread() found wrong on that way, if anything
        ItemFacts recorded;                  // what the result recorded
        ItemFacts now;                       // what reread() found
        TrashPlace place;                    // where trash() would move it (reread() fills it in)
    };
    using Trash = std::function<TrashOutcome(const QByteArray& path)>;

    ChangeRequest(Kind kind, std::shared_ptr<const FolderTree> tree, std::uint64_t generation,
                  std::shared_ptr<const std::atomic<std::uint64_t>> current,
                  std::vector<Target> targets);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const std::shared_ptr<const FolderTree>& tree() const { return m_tree; }
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    [[nodiscard]] const std::vector<Target>& targets() const { return m_targets; }
    // Whether the result is still the one decided on.
    [[nodiscard]] bool isCurrent() const { return m_current->load() == m_generation; }

    // Reads every target again from the disk, through the way the scan reached it (and
    // where the trash would take it).
    void reread();
    // Moves `targets` to the trash one by one, each only while the result is current, the
    // request not stopped and the item still what reread() found. One outcome per target.
    [[nodiscard]] std::vector<TrashOutcome> trash(const std::vector<Target>& targets,
                                                  const Trash& moveToTrash,
                                                  const std::atomic<bool>& stop,
                                                  std::atomic<std::uint64_t>& done) const;
    // Deletes `targets` (TreeDeletion), stopping between entries once the result moved on.
    [[nodiscard]] TreeDeletion::Outcome
    erase(const std::vector<Target>& targets, std::shared_ptr<std::atomic<bool>> stop,
          std::shared_ptr<std::atomic<std::uint64_t>> done) const;

    // The item now, read through its way; `wayProblem` says what is wrong on the way.
    [[nodiscard]] static ItemFacts readThroughChain(const Target& target, QString& wayProblem);

private:
    Kind m_kind;
    std::shared_ptr<const FolderTree> m_tree;
    std::uint64_t m_generation;
    std::shared_ptr<const std::atomic<std::uint64_t>> m_current;
    std::vector<Target> m_targets;
};
