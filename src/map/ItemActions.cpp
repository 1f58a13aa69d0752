// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include "ActivationToken.h"
#include "BackgroundWork.h"
#include "FormatBytes.h"
#include "MapState.h"
#include "ResultInbox.h"
#include "TreeDeletion.h"

#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr int kListedPaths = 10;

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

} // namespace

ItemActions::ItemActions(MapState& state, ItemActionServices services, QObject* parent)
    : QObject(parent), m_state(state), m_services(std::move(services)),
      m_inbox(std::make_shared<ResultInbox>(this)), m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this,
            [this] { emit progress(qint64(m_done ? m_done->load() : 0), m_total); });
}

// Work still running finds the inbox closed and its answer is dropped; a deletion is
// told to stop.
ItemActions::~ItemActions()
{
    stop();
    m_inbox->close();
}

QUrl ItemActions::urlOf(const QByteArray& path)
{
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QString ItemActions::quotedName(std::uint32_t node) const
{
    return tr("“%1”").arg(m_state.item(node).name());
}

std::optional<std::uint32_t> ItemActions::selectedOrReport(const QString& what) const
{
    const std::optional<std::uint32_t> node = m_state.selection();
    if (!node)
        m_services.report(what, tr("Nothing is selected."));
    return node;
}

std::optional<QString> ItemActions::problemWith(std::uint32_t node, Needs needs) const
{
    const QByteArray path = m_state.pathOf(node);
    if (path.size() >= PATH_MAX)
        return tr("Its path is %1 bytes long, longer than the %2 bytes the system accepts "
                  "(PATH_MAX).")
            .arg(path.size())
            .arg(PATH_MAX);
    if (needs == Needs::UnicodeName && QFile::encodeName(QFile::decodeName(path)) != path)
        return tr("Its path is not valid UTF-8, so it cannot be handed on without changing "
                  "the name.");
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return tr("It is no longer there: it was moved or deleted after the scan.");
        return tr("It cannot be reached: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode) != m_state.item(node).isFolder())
        return S_ISDIR(info.st_mode)
                   ? tr("It has changed since the scan: it is now a folder.")
                   : tr("It has changed since the scan: it is no longer a folder.");
    return std::nullopt;
}

void ItemActions::open()
{
    const QString what = tr("Cannot open the item");
    const std::optional<std::uint32_t> node = selectedOrReport(what);
    if (!node)
        return;
    if (const auto problem = problemWith(*node, Needs::Reachable))
        return m_services.report(tr("Cannot open %1").arg(quotedName(*node)), *problem);
    if (!m_services.openUrl(urlOf(m_state.pathOf(*node))))
        m_services.report(tr("Cannot open %1").arg(quotedName(*node)),
                          tr("No application is set up to open it."));
}

void ItemActions::showInFileManager()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot show the item"));
    if (!node)
        return;
    const QString what = tr("Cannot show %1 in the file manager").arg(quotedName(*node));
    if (const auto problem = problemWith(*node, Needs::Reachable))
        return m_services.report(what, *problem);
    // The answer may come long after this returns, or once this object has gone.
    m_services.showInFileManager(urlOf(m_state.pathOf(*node)), activationToken(this),
                                 [self = QPointer<ItemActions>(this), what](bool shown) {
                                     if (self && !shown)
                                         self->m_services.report(what,
                                                                 tr("No file manager answered."));
                                 });
}

void ItemActions::copyPath()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot copy the path"));
    if (!node)
        return;
    const QByteArray path = m_state.pathOf(*node);
    auto* data = new QMimeData;
    data->setText(QFile::decodeName(path));
    data->setUrls({urlOf(path)});
    m_services.setClipboard(data);
}

std::vector<std::uint32_t> ItemActions::selectedList() const
{
    const std::optional<std::uint32_t> node = m_state.selection();
    return node ? std::vector<std::uint32_t>{*node} : std::vector<std::uint32_t>{};
}

void ItemActions::moveToTrash()
{
    moveToTrash(selectedList());
}

void ItemActions::deletePermanently()
{
    deletePermanently(selectedList());
}

void ItemActions::moveToTrash(std::vector<std::uint32_t> nodes)
{
    request(Kind::Trash, std::move(nodes));
}

void ItemActions::deletePermanently(std::vector<std::uint32_t> nodes)
{
    request(Kind::Delete, std::move(nodes));
}

void ItemActions::stop()
{
    if (m_stop)
        m_stop->store(true);
}

// Why the request cannot go ahead at all, before anything is read from the disk.
QString ItemActions::refusalFor(Kind kind, const std::vector<std::uint32_t>& nodes) const
{
    Q_UNUSED(kind);
    if (nodes.empty())
        return tr("Nothing is selected.");
    if (m_blocked)
        return *m_blocked;
    for (const std::uint32_t node : nodes) {
        if (node == m_state.tree()->root().index())
            return tr("It is the scanned folder itself.");
        if (const qsizetype length = m_state.pathOf(node).size(); length >= PATH_MAX)
            return tr("Its path is %1 bytes long, longer than the %2 bytes the system accepts "
                      "(PATH_MAX).")
                .arg(length)
                .arg(PATH_MAX);
    }
    return {};
}

void ItemActions::request(Kind kind, std::vector<std::uint32_t> nodes)
{
    if (m_busy || !m_state.tree())
        return;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    const QString what =
        nodes.size() == 1 ? quotedName(nodes.front()) : tr("%1 items").arg(nodes.size());
    const QString title = kind == Kind::Trash ? tr("Cannot move %1 to the trash").arg(what)
                                              : tr("Cannot delete %1").arg(what);
    if (const QString refusal = refusalFor(kind, nodes); !refusal.isEmpty()) {
        m_services.report(title, refusal);
        emit finished();
        return;
    }
    m_requestTree = m_state.tree();
    std::vector<Target> targets;
    for (const std::uint32_t node : nodes)
        targets.push_back(
            {node, m_state.pathOf(node), recordedFacts(*m_state.tree(), node), {}, {}});
    setBusy(true);
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, kind, targets = std::move(targets)]() mutable {
            for (Target& target : targets) {
                target.now = factsOnDisk(target.path);
                if (kind == Kind::Trash)
                    target.place = trashPlaceFor(target.path);
            }
            inbox->post([this, kind, targets = std::move(targets)]() mutable {
                checked(kind, std::move(targets));
            });
        },
        "dunmarrow-check");
    if (!started) {
        m_services.report(title, tr("No thread could be started for it."));
        end();
    }
}

// Back on the GUI thread with what is there now: refuse, or ask once and act.
void ItemActions::checked(Kind kind, std::vector<Target> targets)
{
    setBusy(false);
    if (m_state.tree() != m_requestTree)
        return end(); // another result came meanwhile: these entries are not shown any more
    QStringList refusals;
    for (const Target& target : targets) {
        const QString name = quotedName(target.node);
        if (target.now.error != 0)
            refusals << tr("%1 cannot be reached: %2.")
                            .arg(name, QString::fromLocal8Bit(std::strerror(target.now.error)));
        else if (target.now.kind == ItemFacts::Kind::Missing)
            refusals
                << tr("%1 is no longer there: it was moved or deleted after the scan.").arg(name);
        else if (target.now.kind != target.recorded.kind)
            refusals << tr("%1 has changed since the scan: it was %2 and is now %3.")
                            .arg(name, kindText(target.recorded.kind), kindText(target.now.kind));
        else if (m_fromFile && !differences(target.recorded, target.now).empty())
            refusals << tr("%1 is not what the scan file recorded, so it is not the item shown.")
                            .arg(name);
    }
    const QString what =
        targets.size() == 1 ? quotedName(targets.front().node) : tr("%1 items").arg(targets.size());
    if (!refusals.isEmpty()) {
        m_services.report(kind == Kind::Trash ? tr("Cannot move %1 to the trash").arg(what)
                                              : tr("Cannot delete %1").arg(what),
                          refusals.join(u'\n'));
        return end();
    }
    if (!m_services.confirm(question(kind, targets), detail(kind, targets)))
        return end();
    if (kind == Kind::Trash)
        runTrash(std::move(targets));
    else
        runDelete(std::move(targets));
}

QString ItemActions::question(Kind kind, const std::vector<Target>& targets) const
{
    std::int64_t total = 0;
    bool changed = false;
    for (const Target& target : targets) {
        total += m_state.item(target.node).size();
        changed = changed || !differences(target.recorded, target.now).empty();
    }
    const QString what =
        targets.size() == 1 ? quotedName(targets.front().node) : tr("%1 items").arg(targets.size());
    QString text = changed ? tr("Changed since the scan.") + u' ' : QString();
    if (kind == Kind::Trash)
        return text + tr("Move %1 (%2) to the trash?").arg(what, bytesText(total));
    return text + tr("Delete %1 permanently? This frees %2 and cannot be undone.")
                      .arg(what, bytesText(total));
}

QString ItemActions::detail(Kind kind, const std::vector<Target>& targets) const
{
    QStringList lines;
    for (std::size_t i = 0; i < targets.size() && i < kListedPaths; ++i)
        lines << QFile::decodeName(targets[i].path);
    if (targets.size() > kListedPaths)
        lines << tr("… and %1 more").arg(targets.size() - kListedPaths);
    for (const Target& target : targets)
        for (const FactDifference& difference : differences(target.recorded, target.now))
            lines << tr("%1: the scan saw %2 %3, now it is %4.")
                         .arg(quotedName(target.node), difference.what, difference.recorded,
                              difference.now);
    if (kind == Kind::Trash) {
        std::set<QString> places;
        for (const Target& target : targets) {
            if (!places.insert(target.place.folder).second)
                continue;
            lines << tr("It goes to the trash in %1.").arg(target.place.folder);
            if (target.place.otherVolume)
                lines << tr("That is the own trash of the volume at %1: the space returns only "
                            "when that trash is emptied.")
                             .arg(target.place.volume);
        }
    }
    return lines.join(u'\n');
}

void ItemActions::runTrash(std::vector<Target> targets)
{
    setBusy(true, qint64(targets.size()));
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, trash = m_services.moveToTrash, targets = std::move(targets),
         stop = m_stop, done = m_done]() mutable {
            std::vector<TrashOutcome> outcomes;
            for (const Target& target : targets) {
                TrashOutcome outcome;
                const ItemFacts again = factsOnDisk(target.path);
                if (stop->load())
                    outcome.why = tr("Stopped before it was moved.");
                else if (again.kind != target.now.kind || !differences(target.now, again).empty())
                    outcome.why = tr("It changed again just now; it was left as it is.");
                else
                    outcome = trash(target.path);
                outcomes.push_back(std::move(outcome));
                done->fetch_add(1);
            }
            inbox->post(
                [this, targets = std::move(targets), outcomes = std::move(outcomes)]() mutable {
                    trashed(std::move(targets), std::move(outcomes));
                });
        },
        "dunmarrow-trash");
    if (!started) {
        m_services.report(tr("Cannot move to the trash"), tr("No thread could be started for it."));
        end();
    }
}

void ItemActions::trashed(std::vector<Target> targets, std::vector<TrashOutcome> outcomes)
{
    std::vector<std::uint32_t> gone;
    std::vector<Target> noTrash;
    QStringList failures;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (outcomes[i].result == TrashOutcome::Result::Done)
            gone.push_back(targets[i].node);
        else if (outcomes[i].result == TrashOutcome::Result::NoTrash)
            noTrash.push_back(targets[i]);
        else
            failures << (targets.size() == 1 ? outcomes[i].why
                                             : quotedName(targets[i].node) + QStringLiteral(": ") +
                                                   outcomes[i].why);
    }
    m_pendingGone = std::move(gone); // one edit with whatever a deletion offered next removes
    if (!failures.isEmpty()) {
        const QString what = targets.size() == 1 ? quotedName(targets.front().node)
                                                 : tr("%1 items").arg(failures.size());
        m_services.report(tr("Cannot move %1 to the trash").arg(what), failures.join(u'\n'));
    }
    if (noTrash.empty()) {
        applyRemoved(std::exchange(m_pendingGone, {}));
        return end();
    }
    // The next thing that frees the space, offered in the same breath.
    std::int64_t total = 0;
    for (const Target& target : noTrash)
        total += m_state.item(target.node).size();
    const QString what =
        noTrash.size() == 1 ? quotedName(noTrash.front().node) : tr("%1 items").arg(noTrash.size());
    if (!m_services.confirm(tr("No trash can take %1. Delete it permanently instead? This frees "
                               "%2 and cannot be undone.")
                                .arg(what, bytesText(total)),
                            detail(Kind::Delete, noTrash))) {
        applyRemoved(std::exchange(m_pendingGone, {}));
        return end();
    }
    runDelete(std::move(noTrash));
}

void ItemActions::runDelete(std::vector<Target> targets)
{
    qint64 entries = 0;
    std::vector<TreeDeletion::Target> work;
    for (const Target& target : targets) {
        entries += qint64(m_state.index().entriesBelow(target.node)) + 1;
        work.push_back({target.node, target.path, target.now});
    }
    setBusy(true, entries);
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, tree = m_state.tree(), work = std::move(work), stop = m_stop,
         done = m_done]() mutable {
            TreeDeletion::Outcome outcome = TreeDeletion(tree, stop, done).run(work);
            inbox->post([this, outcome = std::move(outcome)]() mutable {
                std::int64_t freed = 0;
                if (m_state.tree() == m_requestTree)
                    for (const std::uint32_t node : outcome.removed)
                        freed += m_state.item(node).size();
                std::vector<std::uint32_t> gone = std::exchange(m_pendingGone, {});
                gone.insert(gone.end(), outcome.removed.begin(), outcome.removed.end());
                applyRemoved(gone);
                if (outcome.entriesLeft > 0 || !outcome.problems.empty()) {
                    QString why = outcome.stopped ? tr("Stopped. ") : QString();
                    why += tr("Deleted: %1 entries (%2), gone from the result. Not deleted: %3 "
                              "recorded entries, still there.")
                               .arg(outcome.removed.size())
                               .arg(bytesText(freed))
                               .arg(outcome.entriesLeft);
                    if (!outcome.problems.empty())
                        why += u'\n' + QStringList(outcome.problems.begin(), outcome.problems.end())
                                           .join(u'\n');
                    m_services.report(tr("Not everything was deleted"), why);
                }
                end();
            });
        },
        "dunmarrow-delete");
    if (!started) {
        m_services.report(tr("Cannot delete"), tr("No thread could be started for it."));
        end();
    }
}

// One edit for everything that went; the result shrinks by exactly their recorded sizes.
std::int64_t ItemActions::applyRemoved(const std::vector<std::uint32_t>& nodes)
{
    if (nodes.empty() || !m_state.tree() || m_state.tree() != m_requestTree)
        return 0;
    std::vector<std::vector<std::uint32_t>> paths;
    for (const std::uint32_t node : nodes)
        paths.push_back(m_state.index().chainTo(node));
    const std::optional<TreeRemoval> removal = removeEntries(*m_state.tree(), paths);
    if (!removal)
        return 0;
    m_state.applyRemoval(*removal);
    emit removed(*removal);
    return removal->removedSize;
}

void ItemActions::setBusy(bool busy, qint64 total)
{
    if (busy) {
        m_stop = std::make_shared<std::atomic<bool>>(false);
        m_done = std::make_shared<std::atomic<std::uint64_t>>(0);
        m_total = total;
        if (total > 0)
            m_progressTimer->start();
    } else {
        m_progressTimer->stop();
    }
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void ItemActions::end()
{
    setBusy(false);
    emit finished();
}

void ItemActions::setResultFromFile(bool fromFile)
{
    m_fromFile = fromFile;
    m_blocked.reset();
    if (fromFile && m_state.tree()) {
        const QByteArray root = m_state.pathOf(m_state.tree()->root().index());
        if (!root.startsWith('/')) {
            m_blocked = tr("The scan file names its folder “%1”, which is no path on this "
                           "machine.")
                            .arg(QFile::decodeName(root));
        } else {
            m_blocked = tr("Checking whether the scanned folder is on this machine…");
            const bool started = BackgroundWork::run(
                [this, inbox = m_inbox, root] {
                    struct stat status
                    {
                    };
                    std::optional<QString> blocked;
                    if (::stat(root.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                        blocked = tr("The scanned folder %1 is not on this machine.")
                                      .arg(QFile::decodeName(root));
                    inbox->post([this, root, blocked] { rootChecked(root, blocked); });
                },
                "dunmarrow-check");
            if (!started)
                m_blocked = tr("The scanned folder could not be checked.");
        }
    }
    emit changesBlockedChanged();
}

void ItemActions::rootChecked(const QByteArray& root, const std::optional<QString>& blocked)
{
    if (!m_fromFile || !m_state.tree() || m_state.pathOf(m_state.tree()->root().index()) != root)
        return; // asked for a result no longer shown
    m_blocked = blocked;
    emit changesBlockedChanged();
}
