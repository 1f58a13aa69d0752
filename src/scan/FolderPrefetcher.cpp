// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderPrefetcher.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kScratchBytes = 32 * 1024;

} // namespace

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
    std::vector<std::uint32_t> key; // index path from the root: walk order
    std::string relative;
    EntryStatus self;
    Listed listed;
    int error = 0;
    std::vector<std::pair<std::uint32_t, std::string>> candidates; // subfolders to queue
    std::vector<Task*> children; // queued subfolders in listing order; null once taken
    std::size_t nextChild = 0;
};

bool FolderPrefetcher::WalkOrder::operator()(const Task* a, const Task* b) const
{
    return a->key < b->key;
}

FolderPrefetcher::FolderPrefetcher(int rootFd, std::uint64_t rootDevice, const ScanOptions& options,
                                   unsigned workers)
    : m_rootFd(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0)), m_rootDevice(rootDevice), m_options(options)
{
    for (unsigned i = 0; i < workers && m_rootFd >= 0; ++i)
        m_workers.emplace_back([this] { work(); });
}

FolderPrefetcher::~FolderPrefetcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    for (Task* task : m_all) {
        if (task->listed.fd >= 0)
            ::close(task->listed.fd);
        delete task;
    }
    if (m_rootFd >= 0)
        ::close(m_rootFd);
}

int FolderPrefetcher::listHere(int fd, const std::string& relative, Task* parent,
                               std::uint32_t index, Listed& out, Task*& task)
{
    auto* created = new Task;
    created->parent = parent;
    created->relative = relative;
    if (parent) {
        created->key = parent->key;
        created->key.push_back(index);
    }
    std::vector<char> scratch(kScratchBytes);
    const int error = list(fd, *created, scratch);
    if (error != 0) {
        delete created;
        return error;
    }
    {
        std::lock_guard lock(m_mutex);
        m_all.insert(created);
        created->state = Task::State::taken;
        queueChildren(*created);
    }
    m_workReady.notify_all();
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
    while (parent->nextChild < children.size() && children[parent->nextChild]->key.back() < index)
        drop(std::exchange(children[parent->nextChild++], nullptr));
    if (parent->nextChild == children.size() || children[parent->nextChild]->key.back() != index)
        return false;
    Task* found = std::exchange(children[parent->nextChild++], nullptr);
    if (found->state == Task::State::queued) {
        m_queue.erase(found);
        found->state = Task::State::running;
        lock.unlock();
        std::vector<char> scratch(kScratchBytes);
        process(*found, scratch);
        lock.lock();
        finish(found);
    }
    m_taskDone.wait(lock, [found] { return found->state != Task::State::running; });
    if (found->state != Task::State::done) {
        drop(found);
        return false;
    }
    --m_readyFolders;
    m_readyEntries -= found->listed.entries.size();
    found->state = Task::State::taken;
    out = std::move(found->listed);
    found->listed.fd = -1;
    task = found;
    lock.unlock();
    m_workReady.notify_all();
    return true;
}

void FolderPrefetcher::release(Task* task)
{
    if (!task)
        return;
    std::lock_guard lock(m_mutex);
    drop(task);
}

void FolderPrefetcher::work()
{
    std::vector<char> scratch(kScratchBytes);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [this] {
            return m_stopping || (!m_queue.empty() && m_readyFolders < kReadyFolders &&
                                  m_readyEntries < kReadyEntries);
        });
        if (m_stopping)
            return;
        Task* task = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        task->state = Task::State::running;
        lock.unlock();
        process(*task, scratch);
        lock.lock();
        finish(task);
        m_taskDone.notify_all();
        m_workReady.notify_all();
    }
}

void FolderPrefetcher::process(Task& task, std::vector<char>& scratch) const
{
    const char* path = task.relative.empty() ? "." : task.relative.c_str();
    const int fd = ::openat(m_rootFd, path, kOpenFlags);
    task.error = fd < 0 ? errno : list(fd, task, scratch);
    if (fd >= 0 && task.error != 0)
        ::close(fd);
    else if (fd >= 0)
        task.listed.fd = fd;
}

// Any thread; touches only `task`, which this thread owns while it runs.
int FolderPrefetcher::list(int fd, Task& task, std::vector<char>& scratch) const
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return errno;
    task.self = task.listed.self = EntryStatus::of(status);
    if (const int error = task.listed.listing.read(fd, scratch); error != 0)
        return error;
    DirectoryListing& listing = task.listed.listing;
    for (std::uint32_t index = 0; !listing.atEnd(); ++index) {
        const DirectoryListing::Entry entry = listing.next();
        const ExaminedEntry examined =
            examineEntry(fd, entry.name, entry.type, m_options.followLinks, true);
        task.listed.entries.push_back(examined);
        const bool prefetch = examined.folder && !examined.viaLink && examined.error == 0 &&
                              task.relative.size() + entry.name.size() + 2 < PATH_MAX &&
                              !(m_options.oneFileSystem && examined.status.device != m_rootDevice);
        if (!prefetch || std::any_of(m_options.excludePatterns.begin(),
                                     m_options.excludePatterns.end(), [&](const std::string& p) {
                                         return ::fnmatch(p.c_str(), entry.name.data(), 0) == 0;
                                     }))
            continue;
        std::string child = task.relative.empty() ? std::string() : task.relative + '/';
        task.candidates.emplace_back(index, child.append(entry.name));
    }
    listing.rewind();
    return 0;
}

void FolderPrefetcher::finish(Task* task)
{
    if (task->state == Task::State::dropped) {
        task->state = Task::State::failed;
        drop(task);
        return;
    }
    if (task->error != 0) {
        task->state = Task::State::failed;
        return;
    }
    task->state = Task::State::done;
    ++m_readyFolders;
    m_readyEntries += task->listed.entries.size();
    queueChildren(*task);
}

void FolderPrefetcher::queueChildren(Task& task)
{
    for (auto& [index, relative] : task.candidates) {
        if (isAncestor(task, task.listed.entries[index].status))
            continue; // a bind mount of an ancestor: the walk leaves it out
        auto* child = new Task;
        child->parent = &task;
        child->relative = std::move(relative);
        child->key = task.key;
        child->key.push_back(index);
        m_all.insert(child);
        m_queue.insert(child);
        task.children.push_back(child);
    }
    task.candidates.clear();
    task.candidates.shrink_to_fit();
}

bool FolderPrefetcher::isAncestor(const Task& task, const EntryStatus& status) const
{
    for (const Task* level = &task; level; level = level->parent) {
        if (level->self.sameObject(status))
            return true;
    }
    return false;
}

void FolderPrefetcher::drop(Task* task)
{
    switch (task->state) {
    case Task::State::queued:
        m_queue.erase(task);
        break;
    case Task::State::running:
        task->state = Task::State::dropped; // its worker drops it when done
        return;
    case Task::State::done:
        --m_readyFolders;
        m_readyEntries -= task->listed.entries.size();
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
