// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptorBudget.h"
#include "DirectoryListing.h"
#include "EntryExamination.h"
#include "ScanOptions.h"
#include "WorkerGovernor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

// Lists and examines folders ahead of a walk on worker threads, so that the walk itself
// (one thread, the one that decides everything in walk order) mostly finds each folder
// ready: listed, every entry examined, and open.
//
// Each folder the walk enters has a task. When a folder is listed (by a worker or by the
// walk), its real subfolders (not links) get tasks queued for the workers; workers take
// the queued task that comes first in walk order, so they work just ahead of the walk. The
// queue is a list kept in walk order without keys: a finished task's subfolders take its
// place in it. The walk takes a child's task when it enters that child: it runs a
// still-queued one itself, and while a worker runs it, the walk runs the next queued tasks
// rather than sleep (a sleep and wake-up costs as much as several stats), so it only waits
// when nothing is queued. Tasks of folders the walk passes by are dropped with their
// subtrees. Listing a folder stops early once the walk's stop flag is raised.
//
// Entries that the listing marks as folders are not stat'ed here: the subfolder's own task
// opens it and takes its figures from the open descriptor, so each folder costs one stat.
//
// Bounds: finished tasks the walk has not taken hold at most kReadyEntries entries in all,
// and there are at most kReadyFolders of them for each kind of runner (the workers, the
// walk running folders ahead while it waits), of which at most kReadyDescriptors keep
// their folder open; the walk opens the others again by name (and checks that it is still
// the folder listed). Once a bound is reached, workers rest until the
// walk has taken half (fewer wake-ups), and the walk sleeps rather than run more. With the
// folders counted apart, those the walk ran far ahead (a later chain of folders, while a
// worker lists the next folder of the current chain) cannot hold back what it needs next.
//
// Descriptors: a queued task opens its folder relative to an open ancestor, its parent
// while at most kOpenBases such descriptors are open, else the nearest one that is, by a
// path; subfolders whose path from there would be too long are listed by the walk itself.
// Under a tight limit on open files the walk's DescriptorBudget lowers kOpenBases and
// kReadyDescriptors; a task that cannot open its folder (EMFILE) fails, and the walk then
// lists that folder itself.
//
// Threads: a worker that cannot be started (the system refuses a thread) is not needed:
// the walk runs with those that started, down to none (it then runs every task itself).
//
// Workers: at most `WorkerGovernor::allowed()` of them run tasks or help with slices at
// once; with fewer steady workers than workers, that number follows how busy the cores are
// (see WorkerGovernor), sampled as tasks finish.
//
// Threading: the public functions are for the walk's thread only; the workers share the
// tasks with it under one mutex. The destructor stops the workers and joins them.
class FolderPrefetcher
{
public:
    struct Task;
    static constexpr std::size_t kReadyFolders = 1024;
    static constexpr std::size_t kReadyDescriptors = 64;
    static constexpr std::size_t kReadyEntries = 1 << 13;
    static constexpr std::size_t kOpenBases = 16;
    static constexpr std::size_t kSliceEntries = 512;

    // A folder, listed and examined. Entries the listing marks as folders are not measured
    // (`measured` false); their figures come from the subfolder's own task.
    struct Listed
    {
        int fd = -1;
        EntryStatus self;
        DirectoryListing listing;
        std::vector<ExaminedEntry> entries; // in listing order
    };

    // `rootFd` is duplicated. `rootDevice`: for one-file-system scans. `workers` threads
    // are started (as many as the system gives), of which `steadyWorkers` may always run
    // (see WorkerGovernor). `budget`: the descriptors it may keep (its readyDescriptors and
    // openBases). `stop`: the walk's stop flag or null; must outlive this object.
    FolderPrefetcher(int rootFd, std::uint64_t rootDevice, const ScanOptions& options,
                     unsigned workers, unsigned steadyWorkers, const DescriptorBudget& budget,
                     const std::atomic<bool>* stop);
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
    // The walk found no descriptor free: ready folders give theirs back (the walk opens
    // them again by name) and no more are kept. True when any was closed.
    [[nodiscard]] bool shedDescriptors();
    // Worker threads that started.
    [[nodiscard]] std::size_t workerCount() const { return m_workers.size(); }

private:
    struct Base;
    struct Slices;

    void work();
    void serve(std::vector<char>& scratch, std::unique_lock<std::mutex>& lock);
    void run(Task* task, std::vector<char>& scratch, std::unique_lock<std::mutex>& lock);
    [[nodiscard]] bool stopping() const;
    void process(Task& task, std::vector<char>& scratch);
    [[nodiscard]] int list(int fd, Task& task, std::vector<char>& scratch, bool cancellable);
    [[nodiscard]] int examineEntries(int fd, Task& task, bool cancellable);
    void examineOpenSlices(Slices& slices);
    void examineSlice(Slices& slices, std::uint32_t slice);
    void helpSlices(Slices& slices, std::unique_lock<std::mutex>& lock); // under m_mutex
    [[nodiscard]] Slices* openSlices() const;                            // under m_mutex
    [[nodiscard]] bool isCandidate(const ExaminedEntry& examined, std::string_view name) const;
    void makeChildren(int fd, Task& task, const std::vector<std::uint32_t>& candidates);
    [[nodiscard]] std::shared_ptr<const Base> openBase(int fd);
    void finish(Task* task);                               // under m_mutex
    void queueChildren(Task& task, Task* after);           // under m_mutex
    void unlink(Task* task);                               // under m_mutex
    [[nodiscard]] Task* firstQueued() const;               // under m_mutex
    [[nodiscard]] bool isAncestor(const Task& task) const; // under m_mutex
    void readyTaken(const Task& task);                     // under m_mutex
    void governWorkers();                                  // under m_mutex

    // Whether finished tasks of the workers ([0]) or the walk ([1]) reach the bounds
    // divided by `divisor`.
    [[nodiscard]] bool readyReach(int runner, std::size_t divisor) const; // under m_mutex
    void drop(Task* task);                                                // under m_mutex
    static void discard(Task* task);

    std::shared_ptr<const Base> m_root;
    std::uint64_t m_rootDevice;
    const ScanOptions& m_options;
    const std::atomic<bool>* m_stop;
    std::atomic<bool> m_cancel{false}; // the destructor runs
    std::atomic<std::size_t> m_openBases{0};
    std::atomic<std::size_t> m_maxOpenBases;
    std::size_t m_maxReadyOpen;      // under m_mutex
    std::vector<char> m_walkScratch; // for folders the walk lists itself
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_taskDone;
    Task* m_head = nullptr; // queued and running tasks, in walk order
    std::size_t m_queued = 0;
    std::size_t m_readyFolders[2] = {}; // finished, not taken: [0] by workers, [1] by the walk
    std::size_t m_readyOpen[2] = {};    // those of them that keep their descriptor
    std::size_t m_readyEntries = 0;     // their entries
    bool m_resting = false;             // the workers' bounds were reached; they wait for half
    bool m_stopping = false;
    WorkerGovernor m_governor;     // under m_mutex
    unsigned m_allowedWorkers = 0; // workers serving (the others wait on m_spareReady)
    std::condition_variable m_spareReady;
    std::vector<Slices*> m_slicing;  // big folders being examined in slices
    std::unordered_set<Task*> m_all; // every task not yet deleted, for the destructor
    std::vector<std::thread> m_workers;
};
