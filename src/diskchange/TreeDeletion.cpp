// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeDeletion.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TreeDeletion::TreeDeletion(std::shared_ptr<const FolderTree> tree,
                           std::shared_ptr<std::atomic<bool>> stop,
                           std::shared_ptr<std::atomic<std::uint64_t>> done)
    : m_tree(std::move(tree)), m_stop(std::move(stop)), m_done(std::move(done))
{
}

std::uint64_t TreeDeletion::entriesIn(const FolderTree& tree, std::uint32_t top)
{
    std::uint64_t count = 0;
    std::vector<std::uint32_t> pending{top};
    while (!pending.empty()) {
        const FolderNode& node = tree.node(pending.back());
        pending.pop_back();
        ++count;
        for (std::uint32_t i = 0, children = tree.childCount(node); i < children; ++i)
            pending.push_back(node.firstChild + i);
    }
    return count;
}

bool TreeDeletion::stopped()
{
    if (!m_outcome.superseded && m_superseded && m_superseded())
        m_outcome.superseded = true;
    return m_outcome.superseded || m_stop->load(std::memory_order_relaxed);
}

TreeDeletion::Outcome TreeDeletion::run(const std::vector<Target>& targets)
{
    m_outcome = {};
    for (const Target& target : targets)
        if (deleteTop(target))
            m_outcome.removed.push_back(target.node);
    m_outcome.stopped = stopped();
    return std::exchange(m_outcome, {});
}

// An entry left in place, with everything below it that the walk did not reach. Its
// folders are those on the stack.
void TreeDeletion::leave(std::uint32_t node, const QString& why)
{
    const std::uint64_t count = entriesIn(*m_tree, node);
    m_outcome.entriesLeft += count;
    m_done->fetch_add(count, std::memory_order_relaxed);
    if (!why.isEmpty())
        noteProblem(node, why);
}

void TreeDeletion::noteProblem(std::uint32_t node, const QString& why)
{
    if (m_outcome.problems.size() < kMaxProblems)
        m_outcome.problems.push_back(shownPath(pathOf(node)) + QStringLiteral(": ") + why);
}

// The path of `node`, the target or a child of the top frame, for messages only: the
// work goes through descriptors.
QByteArray TreeDeletion::pathOf(std::uint32_t node) const
{
    if (m_frames.empty())
        return m_topPath;
    QByteArray path = m_topPath;
    const auto append = [&](std::uint32_t index) {
        const std::string_view name = m_tree->name(m_tree->node(index));
        path.append('/').append(name.data(), qsizetype(name.size()));
    };
    for (std::size_t i = 1; i < m_frames.size(); ++i)
        append(m_frames[i].node);
    append(node);
    return path;
}

bool TreeDeletion::deleteTop(const Target& target)
{
    m_topPath = target.path;
    m_frames.clear();
    m_firstOpen = 0;
    if (stopped()) {
        leave(target.node, {});
        return false;
    }
    const int folderFd = openTargetFolder(target);
    if (folderFd < 0)
        return false;
    // The item's own device is the one the deletion keeps to.
    m_device = factsOnDisk(folderFd, m_topName.constData()).device.value_or(-1);
    m_baseFd = folderFd;
    const bool gone = deleteTree(target);
    m_baseFd = -1;
    ::close(folderFd);
    return gone;
}

// The folder that holds the target, open, and the target's name in it (m_topName); -1
// when it cannot be opened, the target then left.
int TreeDeletion::openTargetFolder(const Target& target)
{
    if (!target.chain.steps.empty()) {
        // One folder at a time from the root, as the scan went: no link, no new mount.
        QString why;
        const std::optional<OpenedParent> parent = openParent(target.chain, &why);
        if (!parent) {
            leave(target.node, why);
            return -1;
        }
        m_topName = QByteArray::fromStdString(parent->name);
        return parent->fd;
    }
    const qsizetype slash = target.path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.path.left(slash);
    m_topName = target.path.mid(slash + 1);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        leave(target.node, systemText(errno));
    return folderFd;
}

// Deletes the target, in m_baseFd, with everything below it the scan recorded; a folder
// is emptied child by child, its subfolders on the stack in place of recursion.
bool TreeDeletion::deleteTree(const Target& target)
{
    const Step first = enter(m_baseFd, target.node, m_topName.constData(), target.expected);
    if (first != Step::opened)
        return first == Step::gone;
    for (;;) {
        const Frame& top = m_frames.back();
        if (top.next < m_tree->childCount(m_tree->node(top.node))) {
            deleteNextChild();
            continue;
        }
        const std::uint32_t node = top.node;
        const bool gone = closeFolder();
        if (m_frames.empty())
            return gone;
        if (gone)
            m_outcome.removed.push_back(node);
        else
            m_frames.back().all = false;
    }
}

void TreeDeletion::deleteNextChild()
{
    Frame& top = m_frames.back();
    const std::uint32_t child = m_tree->node(top.node).firstChild + top.next++;
    if (top.fd < 0) { // it could not be reached again: what is left in it stays
        top.all = false;
        leave(child, {});
        return;
    }
    const std::string name(m_tree->name(m_tree->node(child)));
    const Step step = enter(top.fd, child, name.c_str(), recordedFacts(*m_tree, child));
    if (step == Step::gone)
        m_outcome.removed.push_back(child);
    else if (step == Step::left)
        m_frames.back().all = false; // `top` may have moved when a frame was pushed
}

// Deletes the entry `name` in `folderFd` when it is what the scan saw; a folder is only
// opened (pushed on the stack), to be emptied first.
TreeDeletion::Step TreeDeletion::enter(int folderFd, std::uint32_t node, const char* name,
                                       const ItemFacts& expected)
{
    if (stopped())
        return leave(node, {}), Step::left;
    const ItemFacts now = factsOnDisk(folderFd, name);
    if (now.kind == ItemFacts::Kind::Missing && now.error == 0) {
        m_done->fetch_add(entriesIn(*m_tree, node), std::memory_order_relaxed);
        return Step::gone; // gone already: nothing of it is left to show
    }
    if (now.error != 0)
        return leave(node, systemText(now.error)), Step::left;
    if (now.device != m_device)
        return leave(node, QCoreApplication::translate("TreeDeletion", "it is on another device")),
               Step::left;
    if (!differences(expected, now).empty())
        return leave(node,
                     QCoreApplication::translate("TreeDeletion", "it has changed since the scan")),
               Step::left;
    if (now.kind == ItemFacts::Kind::Folder)
        return openFolder(folderFd, node, name, *now.inode) ? Step::opened : Step::left;
    if (::unlinkat(folderFd, name, 0) != 0)
        return leave(node, systemText(errno)), Step::left;
    m_done->fetch_add(1, std::memory_order_relaxed);
    return Step::gone;
}

// Opens the folder `name` as the one just examined and pushes it; closes the oldest open
// frame's descriptor past kMaxOpenFolders.
bool TreeDeletion::openFolder(int folderFd, std::uint32_t node, const char* name,
                              std::int64_t inode)
{
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened
    {
    };
    if (fd < 0 || ::fstat(fd, &opened) != 0 || std::int64_t(opened.st_ino) != inode ||
        std::int64_t(opened.st_dev) != m_device) {
        const int error = fd < 0 ? errno : ESTALE;
        if (fd >= 0)
            ::close(fd);
        leave(node, systemText(error));
        return false;
    }
    // A bind mount of the same file system keeps the device: only the mount id tells.
    if (crossesMount(folderFd, fd)) {
        ::close(fd);
        leave(node, QCoreApplication::translate("TreeDeletion",
                                                "something was mounted there after the scan"));
        return false;
    }
    m_frames.push_back({node, fd, inode, 0, true, m_outcome.removed.size()});
    if (m_frames.size() - m_firstOpen > kMaxOpenFolders) {
        ::close(std::exchange(m_frames[m_firstOpen].fd, -1));
        ++m_firstOpen;
    }
    return true;
}

// Pops the emptied top frame and removes its folder when everything in it went, through
// its parent's descriptor (reopened when it was closed). True when it is gone.
bool TreeDeletion::closeFolder()
{
    const Frame folder = m_frames.back();
    m_frames.pop_back();
    m_firstOpen = std::min(m_firstOpen, m_frames.size());
    int parentFd = m_frames.empty() ? m_baseFd : m_frames.back().fd;
    if (parentFd < 0 && folder.fd >= 0)
        parentFd = reachParentOf(folder.fd);
    const int reachError = parentFd < 0 ? errno : 0;
    if (folder.fd >= 0)
        ::close(folder.fd);
    m_done->fetch_add(1, std::memory_order_relaxed);
    if (!folder.all) {
        m_outcome.entriesLeft += 1; // what stays in it was said already
        return false;
    }
    const std::string name = m_frames.empty()
                                 ? m_topName.toStdString()
                                 : std::string(m_tree->name(m_tree->node(folder.node)));
    const int error = parentFd < 0 ? (reachError != 0 ? reachError : ESTALE)
                      : ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 ? errno
                                                                              : 0;
    if (error != 0) {
        m_outcome.entriesLeft += 1;
        noteProblem(folder.node, error == ENOTEMPTY
                                     ? QCoreApplication::translate(
                                           "TreeDeletion", "it holds entries the scan did not see")
                                     : systemText(error));
        return false;
    }
    m_outcome.removed.resize(folder.removed); // the folder went: it stands for what it held
    return true;
}

// The top frame, closed to bound the descriptors, reopened as the parent of `fd` (its
// child's descriptor): kept only when it is the folder opened before. Else -1 (errno
// set), and that frame and those below it cannot be reached: what is left in them stays.
int TreeDeletion::reachParentOf(int fd)
{
    Frame& parent = m_frames.back();
    const int parentFd = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened
    {
    };
    if (parentFd < 0 || ::fstat(parentFd, &opened) != 0 ||
        std::int64_t(opened.st_ino) != parent.inode || std::int64_t(opened.st_dev) != m_device ||
        crossesMount(parentFd, fd)) {
        const int error = parentFd < 0 ? errno : ESTALE;
        if (parentFd >= 0)
            ::close(parentFd);
        errno = error;
        return -1;
    }
    parent.fd = parentFd;
    m_firstOpen = m_frames.size() - 1;
    return parentFd;
}
