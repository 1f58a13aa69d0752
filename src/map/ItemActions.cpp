// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include "ActivationToken.h"
#include "BackgroundWork.h"
#include "FormatBytes.h"
#include "MapState.h"
#include "ResultInbox.h"
#include "ResultStore.h"
#include "ShownText.h"
#include "TreeIndex.h"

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

// Opens, shows, copies, trashes or deletes the selected entries. The first three act at once
// through m_services. A change goes in steps: request() binds the entries to the present tree, a
// worker reads them again, checked() refuses or asks, runTrash() or runDelete() starts the work,
// and trashed() or deleted() has applyGone() take what went out of the result. Workers post their
// answers to m_inbox, and the members are touched only when those are handled on the GUI thread.
// m_busy turns away a second request, while m_stop and m_done are shared with the running worker.
constexpr int kListedPaths = 10;

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

} // namespace

ItemActions::ItemActions(MapState& state, ResultStore& results, ItemActionServices services,
                         QObject* parent)
    : QObject(parent), m_state(state), m_results(results), m_services(std::move(services)),
      m_inbox(std::make_shared<ResultInbox>(this)), m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(100);
    // m_done is null until setBusy(true) has run for the first time.
    connect(m_progressTimer, &QTimer::timeout, this,
            [this] { emit progress(qint64(m_done ? m_done->load() : 0), m_total); });
}

// Work still running finds the inbox closed and its answer is dropped; a deletion is
// told to stop.
ItemActions::~ItemActions()
{
    // This only raises a flag and doesn't wait. The worker holds its own shared pointers to the
    // flag, the counter and the inbox, so they last as long as it needs them.
    stop();
    m_inbox->close();
}

QUrl ItemActions::urlOf(const QByteArray& path)
{
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QString ItemActions::quotedName(std::uint32_t node) const
{
    return quotedName(*m_state.tree(), node);
}

// Takes the tree explicitly, because an index means something only in the tree it came from, and a
// request's tree may no longer be the shown one.
QString ItemActions::quotedName(const FolderTree& tree, std::uint32_t node)
{
    return tr("“%1”").arg(withControlsEscaped(FolderItem(&tree, node).name()));
}

// An empty answer has been reported already, so callers just return.
std::optional<std::uint32_t> ItemActions::selectedOrReport(const QString& what) const
{
    const std::optional<std::uint32_t> node = m_state.selection();
    if (!node)
        m_services.report(what, tr("Nothing is selected."));
    return node;
}

// Returns the first thing that keeps the entry from being handed on, or nothing if there is none.
// It looks at the disk on the calling thread, and the answer holds only for that moment.
std::optional<QString> ItemActions::problemWith(std::uint32_t node, Needs needs) const
{
    const QByteArray path = m_state.pathOf(node);
    // PATH_MAX counts the terminating null byte, so a path of exactly that length is already too
    // long.
    if (path.size() >= PATH_MAX)
        return tr("Its path is %1 bytes long, longer than the %2 bytes the system accepts "
                  "(PATH_MAX).")
            .arg(path.size())
            .arg(PATH_MAX);
    // Decoding to a QString and back must give the same bytes; a name that doesn't survive this
    // would reach the receiver as a different one.
    if (needs == Needs::UnicodeName && QFile::encodeName(QFile::decodeName(path)) != path)
        return tr("Its path is not valid UTF-8, so it cannot be handed on without changing "
                  "the name.");
    struct stat info
    {
    };
    // stat() follows symbolic links, so a link to a folder counts as a folder, and a link whose
    // target has gone reports ENOENT.
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return tr("It is no longer there: it was moved or deleted after the scan.");
        return tr("It cannot be reached: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Only folder against non-folder is compared; a file replaced by another file passes.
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
    // The path was reachable a moment ago, so a failure here is put down to there being no
    // application for it.
    if (!m_services.openUrl(urlOf(m_state.pathOf(*node))))
        m_services.report(tr("Cannot open %1").arg(quotedName(*node)),
                          tr("No application is set up to open it."));
}

void ItemActions::showInFileManager()
{
    const std::optional<std::uint32_t> node = selectedOrReport(tr("Cannot show the item"));
    if (!node)
        return;
    // Put together now and captured below, because the selection may be a different one by the
    // time the answer comes.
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
    // The disk isn't asked, so the path of an entry that has since been deleted can still be
    // copied.
    const QByteArray path = m_state.pathOf(*node);
    auto* data = new QMimeData;
    // The text is the decoded name, while the URL carries the exact bytes; the two can differ for
    // a name that isn't valid UTF-8.
    data->setText(QFile::decodeName(path));
    data->setUrls({urlOf(path)});
    m_services.setClipboard(data);
}

std::vector<std::uint32_t> ItemActions::selectedList() const
{
    // With no selection the list is empty, and request() reports that through refusalFor().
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
    // Null until the first work starts. The flag only asks: m_busy stays set until the worker's
    // answer arrives.
    if (m_stop)
        m_stop->store(true);
}

// An entry as the request takes it: through a followed link, the item the link led to when
// the scan saw it (what changes on the disk), with every other place the result shows it.
ChangeRequest::Target ItemActions::targetFor(std::uint32_t node) const
{
    Target target;
    target.node = node;
    target.shownPath = m_state.pathOf(node);
    // Say the followed link /home/u/music led to /data/music. For the entry a.ogg below it,
    // shownPath is /home/u/music/a.ogg and path becomes /data/music/a.ogg; for an entry not
    // reached through a link the two are equal.
    target.path = target.shownPath;
    const LinkAliases& links = m_state.links();
    const std::uint32_t link = links.linkAbove(node);
    if (link != TreeIndex::kNone)
        target.path = QByteArray::fromStdString(links.realPathOf(node));
    // The way down from where it starts: the root, or where the followed link led.
    const FolderTree& tree = *m_state.tree();
    // With /home scanned, the entry /home/u/x has the base /home and the steps "u" and "x". Below
    // a followed link the base is the link's target, and the steps start after the link itself.
    target.chain.base = link != TreeIndex::kNone ? links.targetOf(link) : m_results.rootPath();
    const std::vector<std::uint32_t> chain = m_state.index().chainTo(node);
    // The steps begin one past this element, since the base already stands for it. chainTo() must
    // yield at least the root, as chain[0] is read here.
    auto from = std::find(chain.begin(), chain.end(), link != TreeIndex::kNone ? link : chain[0]);
    for (auto at = from + 1; at < chain.end(); ++at)
        target.chain.steps.push_back(
            {std::string(tree.name(tree.node(*at))), tree.otherDevice(tree.node(*at)).has_value()});
    // The places found can include the entry itself, which is no other place.
    for (const std::uint32_t place : links.samePlaces(node))
        if (place != node)
            target.otherPlaces.push_back(m_state.pathOf(place));
    // What the scan recorded is kept beside what reread() finds, for refusalsOf(), question() and
    // detail() to compare.
    target.recorded = recordedFacts(*m_state.tree(), node);
    return target;
}

// Why the request cannot go ahead at all, before anything is read from the disk.
QString ItemActions::refusalFor(Kind kind, const std::vector<std::uint32_t>& nodes) const
{
    // An empty answer means no objection. The first entry with a problem refuses the whole
    // request, so nothing is done by halves.
    if (nodes.empty())
        return tr("Nothing is selected.");
    // Holds a reason while a result loaded from a file may not change the disk;
    // setResultFromFile() and rootChecked() keep it.
    if (m_blocked)
        return *m_blocked;
    for (const std::uint32_t node : nodes) {
        if (node == m_state.tree()->root().index())
            return tr("It is the scanned folder itself.");
        // Measured on the path that would change, which below a followed link isn't the shown one.
        const QByteArray path = targetFor(node).path;
        if (path.size() >= PATH_MAX)
            return tr("Its path is %1 bytes long, longer than the %2 bytes the system accepts "
                      "(PATH_MAX).")
                .arg(path.size())
                .arg(PATH_MAX);
        if (kind == Kind::Trash && isInTrash(path))
            return tr("%1 is in a trash already. Moving it to the trash again would lose the "
                      "record of where it came from; it can only be deleted permanently.")
                .arg(quotedName(node));
    }
    return {};
}

void ItemActions::request(Kind kind, std::vector<std::uint32_t> nodes)
{
    // The entries are indices into the shown tree, so they can't be used when the store already
    // holds another. This returns without a report and without finished().
    if (m_busy || !m_state.tree() || m_state.tree() != m_results.tree())
        return;
    // Duplicates would be counted and handled twice: {7, 3, 7} becomes {3, 7} and reads "2 items".
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    const QString what =
        nodes.size() == 1 ? quotedName(nodes.front()) : tr("%1 items").arg(nodes.size());
    const QString title = kind == Kind::Trash ? tr("Cannot move %1 to the trash").arg(what)
                                              : tr("Cannot delete %1").arg(what);
    if (const QString refusal = refusalFor(kind, nodes); !refusal.isEmpty()) {
        m_services.report(title, refusal);
        // Emitted directly instead of through end(), since the object isn't busy yet.
        emit finished();
        return;
    }
    std::vector<Target> targets;
    for (const std::uint32_t node : nodes)
        targets.push_back(targetFor(node));
    // Kept for applyGone(), which looks entries up by name in a newer result only if that has the
    // same root.
    m_requestRoot = m_results.rootPath();
    // The request holds on to the tree and the generation it was decided on, so that isCurrent()
    // can tell later whether the result has moved on.
    auto bound = std::make_shared<ChangeRequest>(kind, m_state.tree(), m_results.generation(),
                                                 m_results.generationCounter(), std::move(targets));
    // Set before the worker starts, so a further request is turned away from here on.
    setBusy(true);
    // The worker uses its own copies of the inbox and the request; `this` is used only inside the
    // posted call, which a closed inbox drops.
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, bound] {
            bound->reread();
            inbox->post([this, bound] { checked(bound); });
        },
        "dunmarrow-check");
    if (!started) {
        m_services.report(title, tr("No thread could be started for it."));
        // No answer will come from a worker that never started, so the request is closed here.
        end();
    }
}

// Whether the request may go on; says why not when the result moved on `when`.
bool ItemActions::stillCurrent(const Request& request, const QString& when)
{
    if (request->isCurrent())
        return true;
    // Only reports. The caller still has to finish the request, and after a trashing that includes
    // taking out what has already gone.
    m_services.report(tr("Nothing was changed on the disk"),
                      tr("The result changed %1, so what was decided no longer matches what is "
                         "shown. Look at the items again and choose once more.")
                          .arg(when));
    return false;
}

QStringList ItemActions::refusalsOf(const Request& request) const
{
    const FolderTree& tree = *request->tree();
    QStringList refusals;
    for (const Target& target : request->targets()) {
        const QString name = quotedName(tree, target.node);
        // Each target gets at most one reason, the most basic first: the way to it, an error, its
        // absence, another kind. For a scan just made, smaller differences are merely mentioned in
        // the question; for a result from a file they refuse too, since the item may be a
        // different one.
        if (!target.wayProblem.isEmpty())
            refusals << tr("%1 cannot be reached the way the scan saw it: %2")
                            .arg(name, target.wayProblem);
        else if (target.now.error != 0)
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
    return refusals;
}

// Back on the GUI thread with what is there now: refuse, or ask once and act.
void ItemActions::checked(const Request& request)
{
    // The reading is over; runTrash() and runDelete() set busy again with a fresh flag and
    // counter.
    setBusy(false);
    if (!stillCurrent(request, tr("while the items were read again")))
        return end();
    const std::vector<Target>& targets = request->targets();
    const QString what = targets.size() == 1 ? quotedName(*request->tree(), targets.front().node)
                                             : tr("%1 items").arg(targets.size());
    // One refused target stops the whole request, and the reasons for all refused targets are
    // shown together.
    if (const QStringList refusals = refusalsOf(request); !refusals.isEmpty()) {
        m_services.report(request->kind() == Kind::Trash
                              ? tr("Cannot move %1 to the trash").arg(what)
                              : tr("Cannot delete %1").arg(what),
                          refusals.join(u'\n'));
        return end();
    }
    if (!m_services.confirm(question(request), detail(request, targets)))
        return end();
    // The question's own event loop may have let the result move on.
    if (!stillCurrent(request, tr("while the question was open")))
        return end();
    if (request->kind() == Kind::Trash)
        runTrash(request);
    else
        runDelete(request, targets);
}

QString ItemActions::question(const Request& request) const
{
    const FolderTree& tree = *request->tree();
    // Sizes come from the request's tree, so the total is what the scan saw, even where an item
    // has changed since.
    std::int64_t total = 0;
    bool changed = false;
    for (const Target& target : request->targets()) {
        total += FolderItem(&tree, target.node).size();
        changed = changed || !differences(target.recorded, target.now).empty();
    }
    const std::vector<Target>& targets = request->targets();
    const QString what = targets.size() == 1 ? quotedName(tree, targets.front().node)
                                             : tr("%1 items").arg(targets.size());
    // One changed target is enough for this opening; detail() says which one and how.
    QString text = changed ? tr("Changed since the scan.") + u' ' : QString();
    if (request->kind() == Kind::Trash)
        return text + tr("Move %1 (%2) to the trash?").arg(what, bytesText(total));
    return text + tr("Delete %1 permanently? This frees %2 and cannot be undone.")
                      .arg(what, bytesText(total));
}

QString ItemActions::detail(const Request& request, const std::vector<Target>& targets) const
{
    // The targets are passed on their own, because trashed() asks again about only some of the
    // request's.
    const FolderTree& tree = *request->tree();
    QStringList lines;
    // With 13 targets this lists ten paths, followed by "… and 3 more".
    for (std::size_t i = 0; i < targets.size() && i < kListedPaths; ++i)
        lines << shownPath(targets[i].shownPath);
    if (targets.size() > kListedPaths)
        lines << tr("… and %1 more").arg(targets.size() - kListedPaths);
    // Goes through all targets, not just the ones listed above, so that a link, another place or a
    // change isn't hidden behind "more".
    for (const Target& target : targets) {
        if (target.path != target.shownPath)
            lines << tr("%1 is %2: that is what changes.")
                         .arg(shownPath(target.shownPath), shownPath(target.path));
        if (!target.otherPlaces.empty()) {
            QStringList others;
            for (const QByteArray& place : target.otherPlaces)
                others << shownPath(place);
            lines << tr("%1 is also shown at %2; it leaves the result there too.")
                         .arg(shownPath(target.shownPath), others.join(QStringLiteral(", ")));
        }
        for (const FactDifference& difference : differences(target.recorded, target.now))
            lines << tr("%1: the scan saw %2 %3, now it is %4.")
                         .arg(quotedName(tree, target.node), difference.what, difference.recorded,
                              difference.now);
    }
    if (request->kind() == Kind::Trash) {
        // Targets can share a trash folder; the set lets each folder be named once.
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

void ItemActions::runTrash(const Request& request)
{
    // The total counts targets, not the entries inside them, so a large folder moves the progress
    // by a single step.
    setBusy(true, qint64(request->targets().size()));
    // The service, the flag and the counter are copied here on the GUI thread, because setBusy()
    // replaces the members for the next piece of work.
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, trash = m_services.moveToTrash, request, stop = m_stop,
         done = m_done] {
            std::vector<TrashOutcome> outcomes =
                request->trash(request->targets(), trash, *stop, *done);
            // The lambda is mutable so that the outcomes can be moved on instead of copied.
            inbox->post([this, request, outcomes = std::move(outcomes)]() mutable {
                trashed(request, std::move(outcomes));
            });
        },
        "dunmarrow-trash");
    if (!started) {
        m_services.report(tr("Cannot move to the trash"), tr("No thread could be started for it."));
        end();
    }
}

// Sorts the targets into gone, refused for want of a trash, and failed; outcomes[i] belongs to
// targets[i]. Failures are reported, and for those without a trash a permanent deletion is
// offered.
void ItemActions::trashed(const Request& request, std::vector<TrashOutcome> outcomes)
{
    const FolderTree& tree = *request->tree();
    const std::vector<Target>& targets = request->targets();
    std::vector<std::uint32_t> gone;
    std::vector<Target> noTrash;
    QString noTrashWhy;
    QStringList failures;
    std::set<QByteArray> trashFolders;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (outcomes[i].result == TrashOutcome::Result::Done) {
            gone.push_back(targets[i].node);
            trashFolders.insert(QFile::encodeName(targets[i].place.folder));
        } else if (outcomes[i].result == TrashOutcome::Result::NoTrash) {
            noTrash.push_back(targets[i]);
            // If several targets give a reason, the question shows the last one.
            noTrashWhy = outcomes[i].why;
        } else {
            // With one target the title already names it, so the reason stands alone.
            failures << (targets.size() == 1 ? outcomes[i].why
                                             : quotedName(tree, targets[i].node) +
                                                   QStringLiteral(": ") + outcomes[i].why);
        }
    }
    m_pendingGone = std::move(gone); // one edit with whatever a deletion offered next removes
    if (!failures.isEmpty()) {
        // Of five targets with two failures the title says "2 items": it counts what failed, not
        // what was asked for.
        const QString what = targets.size() == 1 ? quotedName(tree, targets.front().node)
                                                 : tr("%1 items").arg(failures.size());
        m_services.report(tr("Cannot move %1 to the trash").arg(what), failures.join(u'\n'));
    }
    // The way out when no deletion follows. The exchange empties m_pendingGone, so the same
    // entries can't be taken out a second time. It captures locals by reference and so must not
    // outlive this call.
    const auto finish = [&] {
        applyGone(request, std::exchange(m_pendingGone, {}));
        for (const QByteArray& folder : trashFolders)
            emit trashedInto(folder);
        end();
    };
    if (noTrash.empty())
        return finish();
    // The next thing that frees the space, offered in the same breath.
    std::int64_t total = 0;
    for (const Target& target : noTrash)
        total += FolderItem(&tree, target.node).size();
    const QString what = noTrash.size() == 1 ? quotedName(tree, noTrash.front().node)
                                             : tr("%1 items").arg(noTrash.size());
    // The reason (a full volume, no trash there) comes first: it is why deleting is offered.
    const QString why = noTrashWhy.isEmpty() ? QString() : noTrashWhy + u' ';
    // Whether the result is still current is asked only after a yes, since it may change while the
    // question is open. After a no, what went to the trash still has to leave the result, hence
    // finish().
    if (!m_services.confirm(why + tr("No trash can take %1. Delete it permanently instead? This "
                                     "frees %2 and cannot be undone.")
                                      .arg(what, bytesText(total)),
                            detail(request, noTrash)) ||
        !stillCurrent(request, tr("while the question was open")))
        return finish();
    // deleted() picks up m_pendingGone, so finish() isn't run on this path.
    runDelete(request, std::move(noTrash));
}

void ItemActions::runDelete(const Request& request, std::vector<Target> targets)
{
    // Progress counts the entries recorded below each target, so deleting one big folder still
    // shows steps.
    qint64 entries = 0;
    for (const Target& target : targets)
        entries += qint64(TreeDeletion::entriesIn(*request->tree(), target.node));
    // After a trashing the object is busy already; this call still brings a new flag, counter and
    // total.
    setBusy(true, entries);
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, request, targets = std::move(targets), stop = m_stop,
         done = m_done] {
            // Works on the list passed in, which after a trashing is just the part that found no
            // trash.
            TreeDeletion::Outcome outcome = request->erase(targets, stop, done);
            inbox->post(
                [this, request, outcome = std::move(outcome)] { deleted(request, outcome); });
        },
        "dunmarrow-delete");
    if (!started) {
        m_services.report(tr("Cannot delete"), tr("No thread could be started for it."));
        end();
    }
}

void ItemActions::deleted(const Request& request, const TreeDeletion::Outcome& outcome)
{
    // Counts what the deletion removed, at the sizes the scan recorded; items that went to the
    // trash before aren't part of it.
    std::int64_t freed = 0;
    for (const std::uint32_t node : outcome.removed)
        freed += FolderItem(request->tree().get(), node).size();
    // Entries trashed earlier in the same request leave the result together with the deleted ones.
    std::vector<std::uint32_t> gone = std::exchange(m_pendingGone, {});
    gone.insert(gone.end(), outcome.removed.begin(), outcome.removed.end());
    applyGone(request, gone);
    // A complete deletion without problems ends with no message.
    if (outcome.entriesLeft > 0 || !outcome.problems.empty()) {
        // A changed result is named ahead of a stop when both are set.
        QString why = outcome.superseded ? tr("The result changed meanwhile, so the deletion "
                                              "stopped there. ")
                      : outcome.stopped  ? tr("Stopped. ")
                                         : QString();
        why += tr("Deleted: %1 entries (%2), gone from the result. Not deleted: %3 recorded "
                  "entries, still there.")
                   .arg(outcome.removed.size())
                   .arg(bytesText(freed))
                   .arg(outcome.entriesLeft);
        if (!outcome.problems.empty())
            why +=
                u'\n' + QStringList(outcome.problems.begin(), outcome.problems.end()).join(u'\n');
        m_services.report(tr("Not everything was deleted"), why);
    }
    end();
}

// What went leaves the result in one edit. When the result moved on meanwhile, the same
// entries are looked up in it by their names: they are gone from the disk either way.
void ItemActions::applyGone(const Request& request, const std::vector<std::uint32_t>& nodes)
{
    // The store's tree is compared with both the request's and the shown one, because
    // m_state.links() and m_state.index() fit only the tree the state shows.
    const std::shared_ptr<const FolderTree> current = m_results.tree();
    if (nodes.empty() || !current)
        return;
    std::vector<std::vector<std::uint32_t>> paths;
    // The tree is still the one decided on, so the indices hold and can be used directly.
    if (current == request->tree() && m_state.tree() == current) {
        // Every place the result shows a gone item goes with it.
        for (const std::uint32_t node : nodes)
            for (const std::uint32_t place : m_state.links().samePlaces(node))
                paths.push_back(m_state.index().chainTo(place));
    } else if (m_state.tree() == current && m_results.rootPath() == m_requestRoot) {
        // The old indices mean nothing in the new tree, so each entry is turned into its names
        // along the old tree, which needs an index of its own, and those are searched in the new
        // one. A match on the root itself is left out.
        const FolderTree& decided = *request->tree();
        const TreeIndex decidedIndex(decided);
        for (const std::uint32_t node : nodes)
            if (const auto found =
                    findByNames(*current, namesAlong(decided, decidedIndex.chainTo(node))))
                if (*found != current->root().index())
                    paths.push_back(m_state.index().chainTo(*found));
    }
    // Also reached when the state doesn't show the store's tree yet or the root is a different
    // one; the result then stays as it is.
    if (paths.empty())
        return;
    if (std::optional<TreeRemoval> removal = removeEntries(*current, paths))
        m_results.applyRemoval(std::move(*removal));
}

void ItemActions::setBusy(bool busy, qint64 total)
{
    // Each piece of work gets a new flag and counter, so a stop meant for the last one can't end
    // the next, and an old worker can't count into it.
    if (busy) {
        m_stop = std::make_shared<std::atomic<bool>>(false);
        m_done = std::make_shared<std::atomic<std::uint64_t>>(0);
        m_total = total;
        // A total of 0, as during the reading before the question, runs without progress signals.
        if (total > 0)
            m_progressTimer->start();
    } else {
        m_progressTimer->stop();
    }
    // The signal marks a real change only: going from a trashing straight to a deletion stays busy
    // and sends none.
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void ItemActions::end()
{
    // Busy is cleared first, so a slot on finished() can start another request.
    setBusy(false);
    emit finished();
}

void ItemActions::setResultFromFile(bool fromFile)
{
    m_fromFile = fromFile;
    // Nothing here means changes are allowed, which is how it stays for a scan made on this
    // machine.
    m_blocked.reset();
    if (fromFile && m_state.tree()) {
        const QByteArray root = m_state.pathOf(m_state.tree()->root().index());
        // A recorded name that isn't absolute can't be looked up, so the block stays with no check
        // to lift it.
        if (!root.startsWith('/')) {
            m_blocked = tr("The scan file names its folder “%1”, which is no path on this "
                           "machine.")
                            .arg(shownPath(root));
        } else {
            // Blocks changes while the check runs; rootChecked() then replaces this text with the
            // answer or clears it.
            m_blocked = tr("Checking whether the scanned folder is on this machine…");
            const bool started = BackgroundWork::run(
                [this, inbox = m_inbox, root] {
                    // Runs on a worker, so a slow disk doesn't hold up the window. The root must
                    // exist and be a folder.
                    struct stat status
                    {
                    };
                    std::optional<QString> blocked;
                    if (::stat(root.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                        blocked = tr("The scanned folder %1 is not on this machine.")
                                      .arg(shownPath(root));
                    inbox->post([this, root, blocked] { rootChecked(root, blocked); });
                },
                "dunmarrow-check");
            if (!started)
                m_blocked = tr("The scanned folder could not be checked.");
        }
    }
    // Sent on each call, even if nothing is blocked before or after; a finished check sends it
    // once more.
    emit changesBlockedChanged();
}

void ItemActions::rootChecked(const QByteArray& root, const std::optional<QString>& blocked)
{
    // Compared by path: an answer for another root is dropped, while a newer result from a file
    // with the same root can use it.
    if (!m_fromFile || !m_state.tree() || m_state.pathOf(m_state.tree()->root().index()) != root)
        return; // asked for a result no longer shown
    m_blocked = blocked;
    emit changesBlockedChanged();
}
