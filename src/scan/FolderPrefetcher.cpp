// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderPrefetcher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <new>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kScratchBytes = 32 * 1024;

std::int64_t processCpuNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

// An open folder that queued tasks open their folders relative to; closed with the last
// task that needs it. `count` (null for the root) is the number of such folders open.
struct FolderPrefetcher::Base
{
    Base(int fd, std::atomic<std::size_t>* count) : fd(fd), count(count) {}
    ~Base()
    {
        if (fd >= 0)
            ::close(fd);
        if (count)
            count->fetch_sub(1, std::memory_order_relaxed);
    }
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    int fd;
    std::atomic<std::size_t>* count;
};

// A big folder's entries, cut into slices of kSliceEntries that any thread may examine:
// its lister, idle workers, and the walk while it waits for that folder. A thread takes a
// slice by counting `next` on, and owns that slice's entries alone; the lister waits for
// the helpers (registered under m_mutex) to leave before it goes on.
struct FolderPrefetcher::Slices
{
    int fd = -1;
    const DirectoryListing* listing = nullptr;
    std::vector<ExaminedEntry>* entries = nullptr;
    std::vector<std::size_t> starts; // listing position of each slice's first entry
    bool cancellable = false;
    std::atomic<std::uint32_t> next{0};
    std::atomic<bool> cancelled{false};
    std::size_t helpers = 0; // under m_mutex

    [[nodiscard]] bool open() const { return next.load(std::memory_order_relaxed) < starts.size(); }
};

struct FolderPrefetcher::Task
{
    enum class State
    {
        queued,
        running,
        done,
        failed,
        taken,
        dropped
    };

    State state = State::queued;
    Task* parent = nullptr;
    std::uint32_t index = 0; // position of its entry in the parent's listing
    // Where to open the folder: `path` relative to `base`. Both are cleared once it is open.
    std::shared_ptr<const Base> base;
    std::string path;
    EntryStatus self;
    bool mountRoot = true; // may be a folder met higher up (see examineOpenFolder)
    Listed listed;
    int error = 0;
    std::vector<Task*> children; // subfolders in listing order; null once taken
    Slices* slices = nullptr;    // while its entries are examined in slices (under m_mutex)
    std::size_t nextChild = 0;
    bool byWalk = false; // run by the walk while it waited for another task
    // Links in the queue (walk order) while queued or running.
    Task* prev = nullptr;
    Task* next = nullptr;
    bool linked = false;
};

FolderPrefetcher::FolderPrefetcher(int rootFd, std::uint64_t rootDevice, const ScanOptions& options,
                                   unsigned workers, unsigned steadyWorkers,
                                   const DescriptorBudget& budget, const std::atomic<bool>* stop)
    : m_root(std::make_shared<const Base>(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0), nullptr)),
      m_rootDevice(rootDevice), m_options(options), m_stop(stop),
      m_maxOpenBases(std::min(budget.openBases, kOpenBases)),
      m_maxReadyOpen(std::min(budget.readyDescriptors, kReadyDescriptors)),
      m_walkScratch(kScratchBytes), m_governor(workers, steadyWorkers, usableCores())
{
    m_workers.reserve(workers);
    for (unsigned i = 0; i < workers && m_root->fd >= 0; ++i) {
        try {
            m_workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break; // the walk goes on with the workers it has
        }
    }
}

FolderPrefetcher::~FolderPrefetcher()
{
    m_cancel = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workReady.notify_all();
    m_spareReady.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    for (Task* task : m_all) {
        if (task->listed.fd >= 0)
            ::close(task->listed.fd);
        delete task;
    }
}

int FolderPrefetcher::listHere(int fd, const std::string& relative, Task* parent,
                               std::uint32_t index, Listed& out, Task*& task)
{
    auto* created = new Task;
    created->parent = parent;
    created->index = index;
    created->base = m_root;
    created->path = relative;
    const int error = list(fd, *created, m_walkScratch, false);
    created->base.reset();
    std::string().swap(created->path);
    if (error != 0) {
        discard(created);
        return error;
    }
    {
        std::lock_guard lock(m_mutex);
        m_all.insert(created);
        created->state = Task::State::taken;
        queueChildren(*created, nullptr); // the walk is here: nothing queued comes before
        if (!created->children.empty() && !m_resting)
            m_workReady.notify_all();
    }
    out = std::move(created->listed);
    out.fd = fd;
    created->listed.fd = -1;
    task = created;
    return 0;
}

bool FolderPrefetcher::take(Task* parent, std::uint32_t index, Listed& out, Task*& task)
{
    std::unique_lock lock(m_mutex);
    auto& children = parent->children;
    while (parent->nextChild < children.size() && children[parent->nextChild]->index < index)
        drop(std::exchange(children[parent->nextChild++], nullptr));
    if (parent->nextChild == children.size() || children[parent->nextChild]->index != index)
        return false;
    Task* found = std::exchange(children[parent->nextChild++], nullptr);
    if (found->state == Task::State::queued)
        run(found, m_walkScratch, lock);
    while (found->state == Task::State::running) {
        if (found->slices && found->slices->open())
            helpSlices(*found->slices, lock);
        else if (Task* next = readyReach(1, 1) ? nullptr : firstQueued()) {
            next->byWalk = true;
            run(next, m_walkScratch, lock);
        } else
            m_taskDone.wait(lock);
    }
    if (found->state != Task::State::done) {
        drop(found);
        return false;
    }
    readyTaken(*found);
    found->state = Task::State::taken;
    out = std::move(found->listed);
    found->listed.fd = -1;
    task = found;
    return true;
}

void FolderPrefetcher::release(Task* task)
{
    if (!task)
        return;
    std::lock_guard lock(m_mutex);
    drop(task);
}

bool FolderPrefetcher::shedDescriptors()
{
    m_maxOpenBases.store(0, std::memory_order_relaxed);
    std::lock_guard lock(m_mutex);
    m_maxReadyOpen = 0;
    bool closed = false;
    for (Task* task : m_all) {
        if (task->state != Task::State::done || task->listed.fd < 0)
            continue;
        ::close(std::exchange(task->listed.fd, -1));
        --m_readyOpen[task->byWalk ? 1 : 0];
        closed = true;
    }
    return closed;
}

// Runs a queued task on this thread (a worker's, or the walk's with m_walkScratch); `lock`
// holds m_mutex, released while the folder is listed.
void FolderPrefetcher::run(Task* task, std::vector<char>& scratch,
                           std::unique_lock<std::mutex>& lock)
{
    --m_queued;
    task->state = Task::State::running;
    lock.unlock();
    process(*task, scratch);
    lock.lock();
    finish(task);
}

bool FolderPrefetcher::stopping() const
{
    return m_cancel.load(std::memory_order_relaxed) ||
           (m_stop && m_stop->load(std::memory_order_relaxed));
}

void FolderPrefetcher::work()
{
    std::vector<char> scratch; // made when first serving: most spare workers never do
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Workers beyond the allowed number wait apart, so queued work wakes only the others.
        m_spareReady.wait(lock,
                          [this] { return m_stopping || m_allowedWorkers < m_governor.allowed(); });
        if (m_stopping)
            return;
        ++m_allowedWorkers;
        scratch.resize(kScratchBytes);
        serve(scratch, lock);
        --m_allowedWorkers;
    }
}

// Under m_mutex: runs queued tasks and helps with big folders until this worker is no
// longer one of those allowed, or the prefetcher stops.
void FolderPrefetcher::serve(std::vector<char>& scratch, std::unique_lock<std::mutex>& lock)
{
    const auto beyond = [this] { return m_allowedWorkers > m_governor.allowed(); };
    for (;;) {
        // Helping with a big folder holds nothing more ahead, so it goes on while resting.
        m_workReady.wait(lock, [&] {
            return m_stopping || beyond() || (m_queued > 0 && !m_resting) || openSlices();
        });
        if (m_stopping || beyond())
            return;
        if (Slices* slices = openSlices())
            helpSlices(*slices, lock);
        else
            run(firstQueued(), scratch, lock);
    }
}

// Any thread, without the mutex: touches only `task`, which this thread runs.
void FolderPrefetcher::process(Task& task, std::vector<char>& scratch)
{
    const int fd = ::openat(task.base->fd, task.path.empty() ? "." : task.path.c_str(), kOpenFlags);
    try {
        task.error = fd < 0 ? errno : list(fd, task, scratch, true);
    } catch (const std::bad_alloc&) {
        task.error = ENOMEM; // the walk lists it itself, and meets the shortage there
        task.listed = {};
        std::vector<Task*>().swap(task.children);
    }
    task.base.reset();
    std::string().swap(task.path);
    if (fd >= 0 && task.error != 0)
        ::close(fd);
    else if (fd >= 0)
        task.listed.fd = fd;
}

// Any thread, without the mutex; touches only `task`, which this thread owns while it runs.
// `cancellable`: a raised stop flag ends it early (the walk then leaves the task unused).
int FolderPrefetcher::list(int fd, Task& task, std::vector<char>& scratch, bool cancellable)
{
    if (const int error = examineOpenFolder(fd, task.self, task.mountRoot); error != 0)
        return error;
    task.listed.self = task.self;
    if (m_options.oneFileSystem && task.self.device != m_rootDevice)
        return EXDEV; // the walk leaves it out
    DirectoryListing& listing = task.listed.listing;
    if (const int error = listing.read(fd, scratch); error != 0)
        return error;
    if (const int error = examineEntries(fd, task, cancellable); error != 0)
        return error;
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t index = 0; !listing.atEnd(); ++index) {
        const DirectoryListing::Entry entry = listing.next();
        if (isCandidate(task.listed.entries[index], entry.name))
            candidates.push_back(index);
    }
    listing.rewind();
    makeChildren(fd, task, candidates);
    return 0;
}

// Without the mutex. Examines every entry of `task`'s listing; a big folder is shared out
// in slices (see Slices). Returns ECANCELED when `cancellable` and the walk stopped.
int FolderPrefetcher::examineEntries(int fd, Task& task, bool cancellable)
{
    DirectoryListing& listing = task.listed.listing;
    task.listed.entries.resize(listing.size());
    Slices slices;
    slices.fd = fd;
    slices.listing = &listing;
    slices.entries = &task.listed.entries;
    slices.cancellable = cancellable;
    for (std::size_t index = 0; !listing.atEnd(); ++index) {
        if (index % kSliceEntries == 0)
            slices.starts.push_back(listing.position());
        (void)listing.next();
    }
    listing.rewind();
    const bool shared = slices.starts.size() > 1 && !m_workers.empty();
    if (shared) {
        {
            std::lock_guard lock(m_mutex);
            task.slices = &slices;
            m_slicing.push_back(&slices);
        }
        m_workReady.notify_all();
    }
    examineOpenSlices(slices);
    if (shared) {
        std::unique_lock lock(m_mutex);
        m_taskDone.wait(lock, [&slices] { return slices.helpers == 0; });
        task.slices = nullptr;
        std::erase(m_slicing, &slices);
    }
    return slices.cancelled.load(std::memory_order_relaxed) ? ECANCELED : 0;
}

// Any thread, without the mutex: takes and examines slices until none is left.
void FolderPrefetcher::examineOpenSlices(Slices& slices)
{
    for (std::uint32_t slice = 0;
         (slice = slices.next.fetch_add(1, std::memory_order_relaxed)) < slices.starts.size();)
        examineSlice(slices, slice);
}

// Any thread, without the mutex: the slice's entries are this thread's alone. Listed
// folders come last, so that a stat of another entry has mostly shown whether the folder
// grants search permission (see examineEntry).
void FolderPrefetcher::examineSlice(Slices& slices, std::uint32_t slice)
{
    const std::size_t first = std::size_t(slice) * kSliceEntries;
    const std::size_t end = std::min(first + kSliceEntries, slices.entries->size());
    std::int8_t searchable = -1;
    for (const bool folders : {false, true}) {
        std::size_t position = slices.starts[slice];
        for (std::size_t index = first; index < end; ++index) {
            const DirectoryListing::Entry entry = slices.listing->entryAt(position);
            if ((entry.type == DT_DIR) != folders)
                continue;
            if (slices.cancellable && stopping()) {
                slices.cancelled.store(true, std::memory_order_relaxed);
                return;
            }
            // A listed folder is measured by its own task, through the descriptor it opens.
            (*slices.entries)[index] = examineEntry(slices.fd, searchable, entry.name, entry.type,
                                                    m_options.followLinks, !folders);
        }
    }
}

// Under m_mutex, released while this thread examines slices.
void FolderPrefetcher::helpSlices(Slices& slices, std::unique_lock<std::mutex>& lock)
{
    ++slices.helpers;
    lock.unlock();
    examineOpenSlices(slices);
    lock.lock();
    if (--slices.helpers == 0)
        m_taskDone.notify_all();
}

FolderPrefetcher::Slices* FolderPrefetcher::openSlices() const
{
    for (Slices* slices : m_slicing) {
        if (slices->open())
            return slices;
    }
    return nullptr;
}

bool FolderPrefetcher::isCandidate(const ExaminedEntry& examined, std::string_view name) const
{
    if (!examined.folder || examined.viaLink || examined.error != 0)
        return false;
    return std::none_of(
        m_options.excludePatterns.begin(), m_options.excludePatterns.end(),
        [&](const std::string& p) { return ::fnmatch(p.c_str(), name.data(), 0) == 0; });
}

// Tasks for the subfolders at `candidates` of `task`'s listing, opened relative to the
// folder itself when a descriptor is free for it, else by a path from `task`'s own base.
void FolderPrefetcher::makeChildren(int fd, Task& task,
                                    const std::vector<std::uint32_t>& candidates)
{
    if (candidates.empty())
        return;
    std::shared_ptr<const Base> base = openBase(fd);
    std::string prefix;
    if (!base) {
        base = task.base;
        prefix = task.path.empty() ? std::string() : task.path + '/';
    }
    task.children.reserve(candidates.size());
    DirectoryListing& listing = task.listed.listing;
    std::size_t next = 0;
    for (std::uint32_t index = 0; !listing.atEnd() && next < candidates.size(); ++index) {
        const DirectoryListing::Entry entry = listing.next();
        if (index != candidates[next])
            continue;
        ++next;
        if (prefix.size() + entry.name.size() + 1 >= PATH_MAX)
            continue; // listed by the walk, which opens it relative to its parent
        auto* child = new Task;
        child->parent = &task;
        child->index = index;
        child->base = base;
        child->path = prefix;
        child->path.append(entry.name);
        task.children.push_back(child);
    }
    listing.rewind();
}

std::shared_ptr<const FolderPrefetcher::Base> FolderPrefetcher::openBase(int fd)
{
    if (m_openBases.fetch_add(1, std::memory_order_relaxed) >=
        m_maxOpenBases.load(std::memory_order_relaxed)) {
        m_openBases.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        m_openBases.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    return std::make_shared<const Base>(copy, &m_openBases);
}

void FolderPrefetcher::finish(Task* task)
{
    governWorkers();
    const bool dropped = task->state == Task::State::dropped;
    if (dropped || task->error != 0 || (task->mountRoot && isAncestor(*task))) {
        for (Task* child : task->children)
            discard(child);
        task->children.clear();
        unlink(task);
        task->state = Task::State::failed;
        if (task->listed.fd >= 0)
            ::close(std::exchange(task->listed.fd, -1));
        m_taskDone.notify_all();
        if (dropped)
            drop(task);
        return;
    }
    task->state = Task::State::done;
    const int runner = task->byWalk ? 1 : 0;
    ++m_readyFolders[runner];
    // Far ahead of the walk a folder keeps no descriptor (the walk opens it again), so a
    // long run of ready folders, as down a deep chain, costs no more descriptors.
    if (task->listed.fd >= 0 && m_readyOpen[runner] >= m_maxReadyOpen)
        ::close(std::exchange(task->listed.fd, -1));
    else if (task->listed.fd >= 0)
        ++m_readyOpen[runner];
    m_readyEntries += task->listed.entries.size();
    if (readyReach(0, 1))
        m_resting = true;
    queueChildren(*task, task);
    unlink(task);
    m_taskDone.notify_all();
    if (!task->children.empty() && !m_resting)
        m_workReady.notify_all();
}

// The children go right after `after` (the head when null): in walk order, a folder's
// subtree comes before anything that was queued after the folder itself.
void FolderPrefetcher::queueChildren(Task& task, Task* after)
{
    for (Task* child : task.children) {
        m_all.insert(child);
        child->prev = after;
        child->next = after ? after->next : m_head;
        if (child->next)
            child->next->prev = child;
        (after ? after->next : m_head) = child;
        child->linked = true;
        after = child;
    }
    m_queued += task.children.size();
}

void FolderPrefetcher::unlink(Task* task)
{
    if (!task->linked)
        return;
    (task->prev ? task->prev->next : m_head) = task->next;
    if (task->next)
        task->next->prev = task->prev;
    task->prev = task->next = nullptr;
    task->linked = false;
}

// Running tasks stay in the queue until they finish, so this skips at most a few.
FolderPrefetcher::Task* FolderPrefetcher::firstQueued() const
{
    Task* task = m_head;
    while (task && task->state != Task::State::queued)
        task = task->next;
    return task;
}

// A bind mount of a folder above it: the walk leaves it out, so nothing below it is queued.
bool FolderPrefetcher::isAncestor(const Task& task) const
{
    for (const Task* level = task.parent; level; level = level->parent) {
        if (level->self.sameObject(task.self))
            return true;
    }
    return false;
}

bool FolderPrefetcher::readyReach(int runner, std::size_t divisor) const
{
    return m_readyFolders[runner] >= kReadyFolders / divisor ||
           m_readyEntries >= kReadyEntries / divisor;
}

void FolderPrefetcher::readyTaken(const Task& task)
{
    --m_readyFolders[task.byWalk ? 1 : 0];
    if (task.listed.fd >= 0)
        --m_readyOpen[task.byWalk ? 1 : 0];
    m_readyEntries -= task.listed.entries.size();
    if (m_resting && !readyReach(0, 2)) {
        m_resting = false;
        m_workReady.notify_all();
    }
}

void FolderPrefetcher::governWorkers()
{
    if (m_governor.fixed())
        return;
    const std::int64_t wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    if (m_governor.due(wall) && m_governor.sample(wall, processCpuNanoseconds()))
        m_spareReady.notify_one();
}

void FolderPrefetcher::drop(Task* task)
{
    switch (task->state) {
    case Task::State::queued:
        unlink(task);
        --m_queued;
        break;
    case Task::State::running:
        task->state = Task::State::dropped; // its runner drops it when done
        return;
    case Task::State::done:
        readyTaken(*task);
        break;
    default:
        break;
    }
    for (std::size_t i = task->nextChild; i < task->children.size(); ++i)
        drop(task->children[i]);
    if (task->listed.fd >= 0)
        ::close(task->listed.fd);
    m_all.erase(task);
    delete task;
}

// A task never queued: its children were made but not queued.
void FolderPrefetcher::discard(Task* task)
{
    for (Task* child : task->children)
        delete child;
    delete task;
}
