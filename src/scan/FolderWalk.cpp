// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWalk.h"

#include "FolderPrefetcher.h"
#include "ScanError.h"
#include "WorkerGovernor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kScratchBytes = 32 * 1024;
constexpr std::size_t kKeptChildren = 4096;
// How often a folder is tried again while no descriptor is free, and how long the walk
// waits between tries once it has nothing of its own left to close (about 2 s in all).
constexpr int kOpenAttempts = 100;
constexpr auto kOpenWait = std::chrono::milliseconds(20);

// A non-folder's own length; device nodes, pipes and sockets have none.
std::int64_t ownSize(const EntryStatus& status)
{
    if (!S_ISREG(status.mode) && !S_ISLNK(status.mode))
        return 0;
    return std::max<std::int64_t>(status.size, 0);
}

// Worker threads of a parallel walk besides the walk's own thread, which runs queued
// folders too, and how many of them may always run. By default four threads per core, one
// per core steadily and the others only while the cores idle, as when threads wait on a
// cold disk (see WorkerGovernor); an explicit count runs all of its threads.
struct WorkerCounts
{
    unsigned all;
    unsigned steady;
};

WorkerCounts workerCounts(unsigned threads)
{
    if (threads != 0)
        return {threads - 1, threads - 1};
    const unsigned cores = usableCores();
    return {4 * cores - 1, cores - 1};
}

// Totals beyond the signed 64-bit range stop at its maximum instead of wrapping negative.
std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

// "/a/b/" is "/a/b" (as a file URL's path has it); "/" and "//" stay "/".
std::string normalisedPath(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return std::string(folder);
}

std::size_t lastComponentStart(const std::string& path)
{
    if (path == "/")
        return 0;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

struct FolderWalk::Frame
{
    int fd = -1; // -1 while closed to keep descriptors bounded
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t pathLength = 0; // this folder's path is m_path's prefix of this length
    std::size_t nameStart = 0;  // its name starts here in m_path
    DirectoryListing listing;
    std::vector<FolderNode> children;
    std::int64_t total = 0; // children's, plus the folder's own blocks when counting disk usage
    FolderTreeBuilder::Mark mark;
    FolderNode node;
    EntryFigures own;                       // the folder's own entry
    std::optional<std::uint64_t> ownDevice; // its device, where other than its parent's
    bool failed = false;
    std::int8_t searchable = -1; // see examineEntry
    // Parallel walks only: the folder's task and its entries, examined ahead.
    FolderPrefetcher::Task* task = nullptr;
    std::vector<ExaminedEntry> entries;
    std::uint32_t nextIndex = 0; // listing position of the next entry
};

// A subfolder taken from the prefetcher, with the task it now owns.
struct FolderWalk::Ready
{
    FolderPrefetcher::Listed listed;
    FolderPrefetcher::Task* task = nullptr;
};

FolderWalk::FolderWalk(ScanObserver& observer, std::span<const std::string_view> excluded,
                       ScanOptions options)
    : m_observer(observer), m_excluded(excluded), m_options(std::move(options)),
      m_excludes(m_options.excludePatterns), m_scratch(kScratchBytes)
{
    m_builder.setCountsDiskUsage(m_options.diskUsage);
    m_builder.setCountsLinksOnce(m_options.hardLinksOnce);
    m_builder.setCountsFolderEntries(m_options.diskUsage); // its own blocks, as du counts
}

FolderWalk::~FolderWalk()
{
    for (Frame& frame : m_frames)
        closeFrame(frame);
    m_prefetch.reset(); // before the frames: it owns their tasks
}

std::shared_ptr<const FolderTree> FolderWalk::run(std::string_view folder)
{
    const std::optional<FolderNode> root = walk(folder);
    return root ? m_builder.finish(*root) : nullptr;
}

bool FolderWalk::stream(std::string_view folder)
{
    m_keepTree = false;
    return walk(folder).has_value();
}

std::optional<FolderNode> FolderWalk::walk(std::string_view folder)
{
    if (!enterRoot(folder))
        return std::nullopt;
    for (;;) {
        if (m_stop && m_stop->load(std::memory_order_relaxed)) {
            // A stream has written what it met already; only a tree can be kept.
            if (!m_options.keepStopped || !m_keepTree)
                return std::nullopt; // the destructor closes and frees what is left
            m_builder.setStopped(true);
            closeStoppedFolders();
            break;
        }
        Frame& frame = m_frames[m_depth];
        if (!frame.failed && !frame.listing.atEnd())
            visitEntry(frame.listing.next());
        else if (m_depth > 0)
            leaveFolder();
        else
            break;
    }
    Frame& root = m_frames[0];
    closeFrame(root);
    releaseTask(root);
    if (root.failed) {
        m_observer.folderDropped();
        return std::nullopt;
    }
    return closeFolder(root);
}

// The finished folder's node (in a stream only its size is set), reported closed.
FolderNode FolderWalk::closeFolder(Frame& frame)
{
    FolderNode node = frame.node;
    if (m_keepTree)
        node = seal(frame);
    else
        node.setSize(frame.total);
    m_observer.folderClosed(node.size());
    return node;
}

bool FolderWalk::enterRoot(std::string_view folder)
{
    m_path = normalisedPath(folder);
    if (isExcluded(m_path))
        return false;
    const int fd = ::open(m_path.c_str(), kOpenFlags);
    if (fd < 0) {
        m_observer.failed(folderContentsError(m_path, errno));
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || m_virtual.contains(fd, status.st_dev)) {
        ::close(fd);
        return false;
    }
    m_rootLength = m_path.size();
    m_budget =
        DescriptorBudget::within(freeDescriptors(), kOpenFolders,
                                 FolderPrefetcher::kReadyDescriptors, FolderPrefetcher::kOpenBases);
    if (m_options.threads != 1 && m_budget.workers > 0) {
        const WorkerCounts workers = workerCounts(m_options.threads);
        const auto all = unsigned(std::min<std::size_t>(workers.all, m_budget.workers));
        m_prefetch = std::make_unique<FolderPrefetcher>(
            fd, status.st_dev, m_options, all, std::min(workers.steady, all), m_budget, m_stop);
    }
    m_frames.emplace_back();
    const std::size_t nameStart = lastComponentStart(m_path);
    if (!openFrame(m_frames[0], fd, EntryStatus::of(status), nameStart, false, nullptr))
        return false;
    m_descentPath = {{m_frames[0].device, m_frames[0].inode}};
    return true;
}

// `ready`: the folder as a parallel walk's worker listed it; otherwise it is listed here.
bool FolderWalk::openFrame(Frame& frame, int fd, const EntryStatus& status, std::size_t nameStart,
                           bool otherDevice, Ready* ready)
{
    if (ready) {
        frame.listing = std::move(ready->listed.listing);
        frame.entries = std::move(ready->listed.entries);
        frame.task = ready->task;
    } else if (const int error = list(frame, fd); error != 0) {
        ::close(fd);
        m_observer.failed(folderContentsError(m_path, error));
        return false;
    }
    frame.nextIndex = 0;
    frame.searchable = -1;
    frame.fd = fd;
    frame.device = dev_t(status.device);
    frame.inode = ino_t(status.inode);
    frame.pathLength = m_path.size();
    frame.nameStart = nameStart;
    if (frame.children.capacity() > kKeptChildren)
        std::vector<FolderNode>().swap(frame.children);
    frame.children.clear();
    // Exactly what the listing holds: growing by doubling would, for a big folder, hold
    // the old and the new block at once and keep up to half of it unused.
    if (m_keepTree)
        frame.children.reserve(frame.listing.size());
    frame.own = figuresOf(status);
    frame.ownDevice = otherDevice ? std::optional(status.device) : std::nullopt;
    frame.total = m_options.diskUsage ? frame.own.disk : 0;
    frame.failed = false;
    const std::string_view name = std::string_view(m_path).substr(nameStart);
    const std::uint16_t day = ModifiedDay::fromSeconds(status.modified);
    frame.node = FolderNode();
    if (m_keepTree) {
        frame.mark = m_builder.mark();
        frame.node = m_builder.makeFolder(name, frame.own, frame.ownDevice, day);
    }
    m_observer.folderOpened(name, frame.own, frame.ownDevice, status.modified, false);
    return true;
}

int FolderWalk::list(Frame& frame, int fd)
{
    if (!m_prefetch)
        return frame.listing.read(fd, m_scratch);
    const bool isRoot = &frame == &m_frames[0];
    FolderPrefetcher::Task* parent = isRoot ? nullptr : m_frames[m_depth].task;
    const std::uint32_t index = isRoot ? 0 : m_frames[m_depth].nextIndex - 1;
    FolderPrefetcher::Listed listed;
    const int error = m_prefetch->listHere(fd, relativePath(), parent, index, listed, frame.task);
    if (error == 0) {
        frame.listing = std::move(listed.listing);
        frame.entries = std::move(listed.entries);
    }
    return error;
}

// The current path from the root, as the prefetcher's workers open it.
std::string FolderWalk::relativePath() const
{
    return relativeOf(m_path);
}

std::string FolderWalk::relativeOf(std::string_view path) const
{
    if (path.size() <= m_rootLength)
        return {};
    return std::string(path.substr(path[m_rootLength] == '/' ? m_rootLength + 1 : m_rootLength));
}

void FolderWalk::releaseTask(Frame& frame)
{
    if (m_prefetch)
        m_prefetch->release(std::exchange(frame.task, nullptr));
}

void FolderWalk::visitEntry(const DirectoryListing::Entry& entry)
{
    Frame& frame = m_frames[m_depth];
    setPathToChild(frame, entry.name);
    const std::uint32_t index = frame.nextIndex++;
    const ExaminedEntry examined = m_prefetch
                                       ? frame.entries[index]
                                       : examineEntry(frame.fd, frame.searchable, entry.name,
                                                      entry.type, m_options.followLinks, false);
    if (!m_excludes.empty() && m_excludes.matches(entry.name, m_path)) {
        if (examined.folder)
            m_observer.enteringDirectory(m_path, entry.name);
        else
            m_observer.measuringFile(m_path, entry.name);
        return;
    }
    if (examined.folder)
        enterFolder(entry, examined);
    else
        measureFile(entry, examined);
}

void FolderWalk::measureFile(const DirectoryListing::Entry& entry, ExaminedEntry examined)
{
    Frame& frame = m_frames[m_depth];
    m_observer.measuringFile(m_path, entry.name);
    if (!examined.measured)
        examined = examineEntry(frame.fd, frame.searchable, entry.name, entry.type,
                                m_options.followLinks, true);
    // An entry deleted since the listing holds no bytes any more: leave it out rather than
    // drop its whole folder, which on a live disk (a temporary file gone from /tmp) would
    // hide everything else the folder holds.
    if (examined.error == ENOENT)
        return;
    if (examined.error != 0) {
        failFolder(frame, folderContentsError(m_path, examined.error));
        return;
    }
    addFile(frame, entry.name, examined.status);
}

void FolderWalk::addFile(Frame& frame, std::string_view name, const EntryStatus& status)
{
    const bool severalNames = status.links > 1;
    const HardLink link{status.device, status.inode, status.links};
    const bool repeated = severalNames && m_options.hardLinksOnce &&
                          !m_hardLinks.insert({dev_t(status.device), ino_t(status.inode)}).second;
    const EntryFigures figures = figuresOf(status);
    const HardLink* identity = severalNames ? &link : nullptr;
    const bool notRegular = !S_ISREG(status.mode);
    const std::uint16_t day = ModifiedDay::fromSeconds(status.modified);
    FolderNode node;
    if (m_keepTree) {
        node = m_builder.makeFile(name, figures, identity, repeated, notRegular, day);
        frame.children.push_back(node);
    } else {
        node.setSize(repeated ? 0 : m_options.diskUsage ? figures.disk : figures.apparent);
    }
    frame.total = addSaturating(frame.total, node.size());
    m_observer.counted(node.size());
    m_observer.fileAdded(name, figures, identity, repeated, notRegular, status.modified);
}

EntryFigures FolderWalk::figuresOf(const EntryStatus& status)
{
    const std::int64_t apparent =
        S_ISDIR(status.mode) ? std::max<std::int64_t>(status.size, 0) : ownSize(status);
    return {apparent, std::max<std::int64_t>(status.blocks, 0) * 512};
}

void FolderWalk::enterFolder(const DirectoryListing::Entry& entry, const ExaminedEntry& examined)
{
    m_observer.enteringDirectory(m_path, entry.name);
    if (isExcluded(m_path))
        return;
    Ready ready;
    const bool isReady = takeReady(entry, examined, ready);
    const int fd = isReady ? ready.listed.fd : openSubfolder(entry);
    if (fd < 0) {
        if (fd == kUnreadable)
            keepUnreadable(entry, examined);
        return;
    }
    const Frame& parent = m_frames[m_depth];
    EntryStatus status = ready.listed.self;
    struct stat opened
    {
    };
    if (!isReady && ::fstat(fd, &opened) == 0)
        status = EntryStatus::of(opened);
    const auto device = dev_t(status.device);
    const auto inode = ino_t(status.inode);
    // Loops (a link to an ancestor) and virtual file systems are left out without a line;
    // so are other file systems when asked, and repeated links inside a linked subtree.
    if ((!isReady && status.inode == 0) || isOnDescentPath(device, inode) ||
        (device != parent.device && m_virtual.contains(fd, device)) ||
        (m_options.oneFileSystem && device != m_frames[0].device) ||
        (examined.viaLink && isRepeatedLink(parent, entry.name))) {
        ::close(fd);
        if (m_prefetch)
            m_prefetch->release(ready.task);
        return;
    }
    if (m_frames.size() <= m_depth + 1)
        m_frames.emplace_back();
    if (!openFrame(m_frames[m_depth + 1], fd, status, m_path.size() - entry.name.size(),
                   device != parent.device, isReady ? &ready : nullptr)) {
        keepUnreadable(entry, examined);
        return;
    }
    if (examined.viaLink) {
        noteLinkFollowed(m_frames[m_depth], entry.name);
        if (m_keepTree)
            m_builder.addFollowedLink({relativePath(), targetOf(m_frames[m_depth + 1].fd)});
    }
    ++m_depth;
    m_descentPath.insert({device, inode});
    closeShallowestIfNeeded();
}

// Where an open folder lies, without links: the kernel's own record of the descriptor. Only
// followed links ask, so the cost is one call per link, not per folder.
std::string FolderWalk::targetOf(int fd)
{
    if (fd < 0)
        return {};
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    std::string target(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink(proc.c_str(), target.data(), target.size());
        if (length < 0)
            return {};
        if (std::size_t(length) < target.size())
            return target.substr(0, std::size_t(length));
        target.resize(target.size() * 2);
    }
}

// Links met outside any linked subtree are always followed, so ordinary trees (several
// links to one folder, as in /usr/share/doc) are walked in full. Inside one, a link that
// has already been followed in that subtree is left out: links that each lead twice to the
// next folder would otherwise double the paths at every level. Each link is then followed
// at most once per linked subtree, so a maze costs at most the links met outside linked
// subtrees times its links and folders, not a number that doubles with each level. Decided
// on the walk's own thread, in walk order, so every thread count walks the same tree.
bool FolderWalk::isRepeatedLink(const Frame& parent, std::string_view name) const
{
    return m_linkedFrom != 0 && m_followedLinks.contains(linkPlace(parent, name));
}

// Called before the walk descends into the folder the link `name` in `parent` leads to.
void FolderWalk::noteLinkFollowed(const Frame& parent, std::string_view name)
{
    if (m_linkedFrom == 0)
        m_linkedFrom = m_depth + 1; // a linked subtree starts; this link cannot recur in it
    else
        m_followedLinks.insert(linkPlace(parent, name));
}

// A link's place: the folder that holds it (device and inode) and its name.
std::string FolderWalk::linkPlace(const Frame& parent, std::string_view name)
{
    std::string place(sizeof parent.device + sizeof parent.inode, '\0');
    std::memcpy(place.data(), &parent.device, sizeof parent.device);
    std::memcpy(place.data() + sizeof parent.device, &parent.inode, sizeof parent.inode);
    return place.append(name);
}

// A subfolder a worker has listed already, if it is still the entry that was examined.
bool FolderWalk::takeReady(const DirectoryListing::Entry& entry, const ExaminedEntry& examined,
                           Ready& ready)
{
    Frame& parent = m_frames[m_depth];
    if (!m_prefetch || examined.viaLink ||
        !m_prefetch->take(parent.task, parent.nextIndex - 1, ready.listed, ready.task))
        return false;
    // An entry the listing marked as a folder was not stat'ed ahead: the folder the worker
    // opened by its name is the one entered.
    bool same = !examined.measured || ready.listed.self.sameObject(examined.status);
    if (same && ready.listed.fd < 0) {
        // Listed far ahead, its descriptor not kept: open it again, if it is still the one.
        ready.listed.fd = openFolderAt(parent.fd, entry.name.data());
        struct stat opened
        {
        };
        same = ready.listed.fd >= 0 && ::fstat(ready.listed.fd, &opened) == 0 &&
               ready.listed.self.sameObject(EntryStatus::of(opened));
    }
    if (same)
        return true;
    if (ready.listed.fd >= 0)
        ::close(ready.listed.fd);
    m_prefetch->release(std::exchange(ready.task, nullptr));
    ready.listed = {};
    return false;
}

int FolderWalk::openSubfolder(const DirectoryListing::Entry& entry)
{
    Frame& parent = m_frames[m_depth];
    const int fd = openFolderAt(parent.fd, entry.name.data());
    if (fd >= 0)
        return fd;
    const int error = errno;
    struct stat status
    {
    };
    // A folder that lists but cannot be searched fails as a whole, as with a file in it
    // whose size cannot be read.
    if (error == EACCES &&
        ::fstatat(parent.fd, entry.name.data(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        failFolder(parent, folderContentsError(m_path, errno));
        return -1;
    }
    m_observer.failed(folderContentsError(m_path, error));
    return error == ENOENT ? -1 : kUnreadable; // one deleted since the listing is just gone
}

// A subfolder that cannot be opened or listed: noted, and kept with its own figures (none
// when even those cannot be read) and a read-error mark, as du and ncdu keep it. m_path is
// the subfolder's path.
void FolderWalk::keepUnreadable(const DirectoryListing::Entry& entry, const ExaminedEntry& examined)
{
    if (m_keepTree)
        m_builder.addUnreadableFolder(relativePath());
    Frame& parent = m_frames[m_depth];
    struct stat opened
    {
    };
    const int flags = examined.viaLink ? 0 : AT_SYMLINK_NOFOLLOW;
    EntryStatus status = examined.measured ? examined.status : EntryStatus{};
    if (parent.fd >= 0 && ::fstatat(parent.fd, entry.name.data(), &opened, flags) == 0)
        status = EntryStatus::of(opened);
    const bool otherDevice = status.inode != 0 && dev_t(status.device) != parent.device;
    keepWithReadError(entry.name, figuresOf(status),
                      otherDevice ? std::optional(status.device) : std::nullopt, parent);
}

// A folder kept with its own figures only and a read-error mark, as du counts one it could
// not read.
void FolderWalk::keepWithReadError(std::string_view name, const EntryFigures& own,
                                   std::optional<std::uint64_t> device, Frame& parent)
{
    m_observer.folderOpened(name, own, device, std::nullopt, true);
    // By lengths a folder counts nothing of its own, as a readable one counts.
    const std::int64_t size = m_options.diskUsage ? own.disk : 0;
    FolderNode node;
    if (m_keepTree) {
        node = m_builder.makeFolder(name, own, device);
        m_builder.setChildren(node, 0, 0, size);
        FolderTreeBuilder::markReadError(node);
        parent.children.push_back(node);
    } else {
        node.setSize(size);
    }
    m_observer.folderClosed(node.size());
    parent.total = addSaturating(parent.total, node.size());
}

bool FolderWalk::isOnDescentPath(dev_t device, ino_t inode) const
{
    return m_descentPath.contains({device, inode});
}

void FolderWalk::leaveFolder()
{
    Frame& frame = m_frames[m_depth];
    Frame& parent = m_frames[m_depth - 1];
    m_descentPath.erase({frame.device, frame.inode});
    if (parent.fd < 0 && !parent.failed && frame.fd >= 0)
        parent.fd = openParent(frame.fd, parent);
    closeFrame(frame);
    releaseTask(frame);
    if (m_depth == m_linkedFrom) { // the linked subtree ends
        m_linkedFrom = 0;
        m_followedLinks.clear();
    }
    --m_depth;
    addToParent(frame, parent);
    m_shallowestOpen = std::max<std::size_t>(1, std::min(m_shallowestOpen, m_depth));
    if (parent.fd < 0 && !parent.failed)
        reopen(m_depth);
}

// A stopped walk keeps what it found: each folder on the descent path is sealed with the
// entries met so far, deepest first, without reopening anything.
void FolderWalk::closeStoppedFolders()
{
    for (; m_depth > 0; --m_depth) {
        Frame& frame = m_frames[m_depth];
        m_descentPath.erase({frame.device, frame.inode});
        closeFrame(frame);
        releaseTask(frame);
        addToParent(frame, m_frames[m_depth - 1]);
    }
}

// A folder that could not be read completely is kept with its own figures, a read-error
// mark and nothing below (as du and ncdu keep it) and named among the unreadable ones; any
// other is sealed with what it holds and added to its folder.
void FolderWalk::addToParent(Frame& frame, Frame& parent)
{
    if (frame.failed) {
        m_observer.folderDropped();
        if (m_keepTree) {
            m_builder.addUnreadableFolder(
                relativeOf(std::string_view(m_path).substr(0, frame.pathLength)));
            m_builder.rollback(frame.mark);
        }
        keepFailed(frame, parent);
        return;
    }
    const FolderNode node = closeFolder(frame);
    if (m_keepTree)
        parent.children.push_back(node);
    parent.total = addSaturating(parent.total, node.size());
}

// Climbing by ".." costs one call per level; it lands elsewhere when the folder was entered
// through a link, and then the caller reopens from the root instead.
int FolderWalk::openParent(int fd, const Frame& parent)
{
    const int parentFd = ::openat(fd, "..", kOpenFlags);
    if (parentFd < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(parentFd, &status) == 0 && status.st_dev == parent.device &&
        status.st_ino == parent.inode)
        return parentFd;
    ::close(parentFd);
    return -1;
}

void FolderWalk::keepFailed(const Frame& frame, Frame& parent)
{
    const std::string_view name =
        std::string_view(m_path).substr(frame.nameStart, frame.pathLength - frame.nameStart);
    keepWithReadError(name, frame.own, frame.ownDevice, parent);
}

FolderNode FolderWalk::seal(Frame& frame)
{
    const std::size_t count = frame.children.size();
    const std::uint32_t first = m_builder.appendBlock(frame.children.data(), count);
    m_builder.setChildren(frame.node, first, std::uint32_t(count), frame.total);
    return frame.node;
}

// Frames 1..depth are closed and the root is open: walk down again by names, checking
// that each folder is still the one that was entered.
void FolderWalk::reopen(std::size_t depth)
{
    const std::size_t kept = std::max<std::size_t>(1, m_budget.walkFolders / 2);
    const std::size_t keepFrom = depth > kept ? depth - kept + 1 : 1;
    m_shallowestOpen = keepFrom;
    int fd = m_frames[0].fd;
    for (std::size_t level = 1; level <= depth; ++level) {
        Frame& frame = m_frames[level];
        const std::string name(m_path, frame.nameStart, frame.pathLength - frame.nameStart);
        const int next = openFolderAt(fd, name.c_str());
        int error = next < 0 ? errno : 0;
        struct stat status
        {
        };
        if (next >= 0 && (::fstat(next, &status) != 0 || status.st_dev != frame.device ||
                          status.st_ino != frame.inode))
            error = ESTALE;
        if (level - 1 >= 1 && level - 1 < keepFrom)
            ::close(fd);
        if (error != 0) {
            if (next >= 0)
                ::close(next);
            failFrom(level, folderContentsError(
                                std::string_view(m_path).substr(0, frame.pathLength), error));
            return;
        }
        if (level >= keepFrom)
            frame.fd = next;
        fd = next;
    }
}

// Frames level..m_depth cannot be reached any more; the line names the shallowest.
void FolderWalk::failFrom(std::size_t level, const std::string& line)
{
    m_observer.failed(line);
    for (; level <= m_depth; ++level)
        m_frames[level].failed = true;
}

void FolderWalk::closeShallowestIfNeeded()
{
    if (m_depth < m_shallowestOpen + m_budget.walkFolders)
        return;
    closeFrame(m_frames[m_shallowestOpen]);
    ++m_shallowestOpen;
}

// Opens the folder `name` in the open folder `at`. While no descriptor is free it closes
// the shallowest folders the walk keeps open (never `at` nor the current folder), then
// asks the prefetcher for its ready ones, then waits for other threads to close theirs,
// and tries again. -1 with errno set when it cannot.
int FolderWalk::openFolderAt(int at, const char* name)
{
    for (int attempt = 1;; ++attempt) {
        const int fd = ::openat(at, name, kOpenFlags);
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || attempt == kOpenAttempts)
            return fd;
        const int error = errno;
        if (!closeShallowestOpen(at) && !(m_prefetch && m_prefetch->shedDescriptors()))
            std::this_thread::sleep_for(kOpenWait);
        errno = error;
    }
}

// Closes the shallowest open frame below the root, unless it is the current folder, holds
// `keep` or is not open. The walk reopens it when it climbs back (see leaveFolder).
bool FolderWalk::closeShallowestOpen(int keep)
{
    if (m_shallowestOpen >= m_depth)
        return false;
    Frame& frame = m_frames[m_shallowestOpen];
    // Not open: reopen() has not come down to it yet.
    if (frame.fd < 0 || frame.fd == keep)
        return false;
    closeFrame(frame);
    ++m_shallowestOpen;
    return true;
}

void FolderWalk::closeFrame(Frame& frame)
{
    if (frame.fd >= 0)
        ::close(frame.fd);
    frame.fd = -1;
}

void FolderWalk::failFolder(Frame& frame, const std::string& line)
{
    m_observer.failed(line);
    frame.failed = true;
}

bool FolderWalk::isExcluded(std::string_view path) const
{
    return std::find(m_excluded.begin(), m_excluded.end(), path) != m_excluded.end();
}

void FolderWalk::setPathToChild(const Frame& parent, std::string_view name)
{
    m_path.resize(parent.pathLength);
    if (m_path != "/")
        m_path += '/';
    m_path += name;
}
