// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeDeletion.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// An entry left in place, with everything below it that the walk did not reach.
void TreeDeletion::leave(std::uint32_t node, const QByteArray& path, const QString& why)
{
    const std::uint64_t count = entriesIn(*m_tree, node);
    m_outcome.entriesLeft += count;
    m_done->fetch_add(count, std::memory_order_relaxed);
    if (!why.isEmpty() && m_outcome.problems.size() < kMaxProblems)
        m_outcome.problems.push_back(shownPath(path) + QStringLiteral(": ") + why);
}

bool TreeDeletion::deleteTop(const Target& target)
{
    if (stopped()) {
        leave(target.node, target.path, {});
        return false;
    }
    int folderFd = -1;
    QByteArray name;
    if (!target.chain.steps.empty()) {
        // One folder at a time from the root, as the scan went: no link, no new mount.
        QString why;
        const std::optional<OpenedParent> parent = openParent(target.chain, &why);
        if (!parent) {
            leave(target.node, target.path, why);
            return false;
        }
        folderFd = parent->fd;
        name = QByteArray::fromStdString(parent->name);
    } else {
        const qsizetype slash = target.path.lastIndexOf('/');
        const QByteArray folder = slash <= 0 ? QByteArray("/") : target.path.left(slash);
        name = target.path.mid(slash + 1);
        folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) {
            leave(target.node, target.path, systemText(errno));
            return false;
        }
    }
    // The item's own device is the one the deletion keeps to.
    const ItemFacts now = factsOnDisk(folderFd, name.constData());
    const bool gone =
        deleteEntry(folderFd, target.node, target.path, target.expected, now.device.value_or(-1));
    ::close(folderFd);
    return gone;
}

// `path` only names the entry in messages; the work goes through `folderFd`.
bool TreeDeletion::deleteEntry(int folderFd, std::uint32_t node, const QByteArray& path,
                               const ItemFacts& expected, std::int64_t device)
{
    if (stopped()) {
        leave(node, path, {});
        return false;
    }
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const ItemFacts now = factsOnDisk(folderFd, name.constData());
    if (now.kind == ItemFacts::Kind::Missing && now.error == 0) {
        m_done->fetch_add(entriesIn(*m_tree, node), std::memory_order_relaxed);
        return true; // gone already: nothing of it is left to show
    }
    if (now.error != 0)
        return leave(node, path, systemText(now.error)), false;
    if (now.device != device)
        return leave(node, path,
                     QCoreApplication::translate("TreeDeletion", "it is on another device")),
               false;
    if (!differences(expected, now).empty())
        return leave(node, path,
                     QCoreApplication::translate("TreeDeletion", "it has changed since the scan")),
               false;
    if (now.kind != ItemFacts::Kind::Folder) {
        if (::unlinkat(folderFd, name.constData(), 0) != 0)
            return leave(node, path, systemText(errno)), false;
        m_done->fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    const int fd =
        ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened
    {
    };
    if (fd < 0 || ::fstat(fd, &opened) != 0 || std::int64_t(opened.st_ino) != *now.inode ||
        std::int64_t(opened.st_dev) != device) {
        const int error = fd < 0 ? errno : ESTALE;
        if (fd >= 0)
            ::close(fd);
        return leave(node, path, systemText(error)), false;
    }
    // A bind mount of the same file system keeps the device: only the mount id tells.
    if (crossesMount(folderFd, fd)) {
        ::close(fd);
        return leave(node, path,
                     QCoreApplication::translate("TreeDeletion",
                                                 "something was mounted there after the scan")),
               false;
    }
    const std::size_t mark = m_outcome.removed.size();
    const bool empty = deleteFolderContent(fd, node, path, device);
    ::close(fd);
    m_done->fetch_add(1, std::memory_order_relaxed);
    if (!empty) {
        m_outcome.entriesLeft += 1; // what stays in it was said already
        return false;
    }
    if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) != 0) {
        const int error = errno;
        m_outcome.entriesLeft += 1;
        if (m_outcome.problems.size() < kMaxProblems)
            m_outcome.problems.push_back(
                shownPath(path) + QStringLiteral(": ") +
                (error == ENOTEMPTY ? QCoreApplication::translate(
                                          "TreeDeletion", "it holds entries the scan did not see")
                                    : systemText(error)));
        return false;
    }
    m_outcome.removed.resize(mark); // the folder went: it stands for what it held
    return true;
}

// Deletes every recorded child and lists each one that went as removed; true when all of
// them are gone (the caller then lists the folder instead, once it is gone too).
bool TreeDeletion::deleteFolderContent(int fd, std::uint32_t node, const QByteArray& path,
                                       std::int64_t device)
{
    const FolderNode& folder = m_tree->node(node);
    bool all = true;
    for (std::uint32_t i = 0, count = m_tree->childCount(folder); i < count; ++i) {
        const std::uint32_t child = folder.firstChild + i;
        const std::string_view name = m_tree->name(m_tree->node(child));
        const QByteArray childPath = path + '/' + QByteArray(name.data(), qsizetype(name.size()));
        if (deleteEntry(fd, child, childPath, recordedFacts(*m_tree, child), device))
            m_outcome.removed.push_back(child);
        else
            all = false;
    }
    return all;
}
