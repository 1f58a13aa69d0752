// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DirectoryListing.h"
#include "EntryExamination.h"
#include "ScanOptions.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

// Lists and examines folders ahead of a walk on worker threads, so that the walk itself
// (one thread, the one that decides everything in walk order) mostly finds each folder
// ready: listed, every entry measured, and open.
//
// Each folder the walk enters has a task. When a folder is listed (by a worker or by the
// walk), its real subfolders (not links) get tasks queued for the workers; workers take
// the queued task that comes first in walk order (by its index path), so they work just
// ahead of the walk. The walk takes a child's task when it enters that child: it waits for
// a running one and runs a still-queued one itself, so it never waits on a worker that is
// idle. Tasks of folders the walk passes by are dropped with their subtrees.
//
// Bounds: finished tasks the walk has not taken are at most kReadyFolders (each holds an
// open descriptor) and kReadyEntries entries in all; workers wait while either is reached.
// Workers open folders by their path from the root; folders whose path is too long for
// that are listed by the walk itself.
//
// Threading: the public functions are for the walk's thread only; the workers share the
// tasks with it under one mutex. The destructor stops the workers and joins them.
class FolderPrefetcher
{
public:
    struct Task;
    static constexpr std::size_t kReadyFolders = 64;
    static constexpr std::size_t kReadyEntries = 1 << 14;

    // A folder, listed and examined.
    struct Listed
    {
        int fd = -1;
        EntryStatus self;
        DirectoryListing listing;
        std::vector<ExaminedEntry> entries; // in listing order
    };

    // `rootFd` is duplicated. `rootDevice`: for one-file-system scans.
    FolderPrefetcher(int rootFd, std::uint64_t rootDevice, const ScanOptions& options,
                     unsigned workers);
    ~FolderPrefetcher();
    FolderPrefetcher(const FolderPrefetcher&) = delete;
    FolderPrefetcher& operator=(const FolderPrefetcher&) = delete;

    // Lists and examines the open folder `fd` here, as entry `index` of `parent` (null for
    // the root) at `relative` (its path from the root, "" for the root), and queues its
    // subfolders. Returns 0 and the task the folder now owns, or the listing's errno.
    [[nodiscard]] int listHere(int fd, const std::string& relative, Task* parent,
                               std::uint32_t index, Listed& out, Task*& task);
    // The task queued for entry `index` of `parent`'s listing, taken for the walk: waits
    // for it, or lists it here. Tasks of earlier entries not taken are dropped. False when
    // there is none or it failed (the walk then does that folder itself).
    [[nodiscard]] bool take(Task* parent, std::uint32_t index, Listed& out, Task*& task);
    // The walk has left the folder of `task`: drops what is left below it.
    void release(Task* task);

private:
    void work();
    void process(Task& task, std::vector<char>& scratch) const;
    [[nodiscard]] int list(int fd, Task& task, std::vector<char>& scratch) const;
    void queueChildren(Task& task); // under m_mutex
    [[nodiscard]] bool isAncestor(const Task& task, const EntryStatus& status) const;
    void drop(Task* task);   // under m_mutex
    void finish(Task* task); // under m_mutex

    struct WalkOrder
    {
        bool operator()(const Task* a, const Task* b) const;
    };

    int m_rootFd;
    std::uint64_t m_rootDevice;
    const ScanOptions& m_options;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_taskDone;
    std::set<Task*, WalkOrder> m_queue;
    std::size_t m_readyFolders = 0;
    std::size_t m_readyEntries = 0;
    bool m_stopping = false;
    std::unordered_set<Task*> m_all; // every task not yet deleted, for the destructor
    std::vector<std::thread> m_workers;
};
