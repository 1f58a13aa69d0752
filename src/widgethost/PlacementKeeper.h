// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacementStore.h"

#include <chrono>
#include <functional>
#include <memory>

class ResultInbox;

namespace dunmarrow {

// Reads and writes the host's PlacementStore off the GUI thread, on threads started through
// BackgroundWork, since the file may lie on a mount that never answers (a home folder on a
// dead network share): the GUI thread only hands lists over and takes them back, so the
// windows and the end on a signal never wait for the disk.
//
// Writes: each save() is a newer list than every earlier one. One writer thread takes the
// newest list waiting (lists saved while a write runs are skipped, all but the newest);
// while every writer is inside a write (stuck, say) a save starts another, up to
// kMaxWriters, so one write that hangs does not hold the later ones. Each writer writes a
// draft of its own; the drafts replace the file one at a time and only when newer than the
// list the file holds, so the file only ever moves forward and the newest list ends there.
// A write stuck in that last rename holds the later renames until the mount answers.
//
// Nothing waits for a writer: the keeper's destruction returns at once and running writes
// end on their own (they share what they touch). GUI thread, except waitForWrites.
class PlacementKeeper
{
public:
    static constexpr int kMaxWriters = 3;

    explicit PlacementKeeper(PlacementStore store);
    ~PlacementKeeper();
    PlacementKeeper(const PlacementKeeper&) = delete;
    PlacementKeeper& operator=(const PlacementKeeper&) = delete;

    [[nodiscard]] const PlacementStore& store() const;

    // Reads the list on a thread of its own; loaded(list) then runs on the inbox's thread,
    // unless the inbox is closed by then.
    void load(std::shared_ptr<ResultInbox> inbox,
              std::function<void(QList<PlacedWidget>)> loaded) const;
    // Queues widgets as the newest list.
    void save(QList<PlacedWidget> widgets);
    // Waits until no list is waiting or being written, at most timeout. True when none is.
    // At the end, so a quit keeps the last change unless the disk does not answer.
    [[nodiscard]] bool waitForWrites(std::chrono::milliseconds timeout) const;

private:
    struct Shared; // shared with the threads, which may outlive the keeper
    std::shared_ptr<Shared> m_shared;
};

} // namespace dunmarrow
