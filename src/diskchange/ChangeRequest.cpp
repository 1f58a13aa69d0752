// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeRequest.h"

#include <QCoreApplication>
#include <unistd.h>

// Re-reads the entries picked for the trash or for deletion, then acts on them while the result
// they came from is still current. reread() stores fresh facts in the request's own targets,
// whereas trash() and erase() work on the list they are handed, so that list has to carry facts
// filled in by an earlier reread(). The shared counter is compared with the stored generation
// again for each entry, not once at the start.
ChangeRequest::ChangeRequest(Kind kind, std::shared_ptr<const FolderTree> tree,
                             std::uint64_t generation,
                             std::shared_ptr<const std::atomic<std::uint64_t>> current,
                             std::vector<Target> targets)
    : m_kind(kind), m_tree(std::move(tree)), m_generation(generation),
      m_current(std::move(current)), m_targets(std::move(targets))
{
}

ItemFacts ChangeRequest::readThroughChain(const Target& target, QString& wayProblem)
{
    // reread() passes the target's own wayProblem here, so a message from an earlier reading must
    // go first.
    wayProblem.clear();
    if (target.chain.steps.empty())
        return factsOnDisk(target.path);
    const std::optional<OpenedParent> parent = openParent(target.chain, &wayProblem);
    // The facts are blank here, so callers look at wayProblem before trusting them.
    if (!parent)
        return {};
    // Looking the name up from the opened parent keeps a folder renamed or swapped higher up from
    // redirecting it. The descriptor is ours to close.
    ItemFacts facts = factsOnDisk(parent->fd, parent->name.c_str());
    ::close(parent->fd);
    return facts;
}

void ChangeRequest::reread()
{
    for (Target& target : m_targets) {
        target.now = readThroughChain(target, target.wayProblem);
        if (m_kind == Kind::Trash)
            target.place = trashPlaceFor(target.path);
    }
}

std::vector<TrashOutcome> ChangeRequest::trash(const std::vector<Target>& targets,
                                               const Trash& moveToTrash,
                                               const std::atomic<bool>& stop,
                                               std::atomic<std::uint64_t>& done) const
{
    std::vector<TrashOutcome> outcomes;
    for (const Target& target : targets) {
        TrashOutcome outcome;
        // Refused targets still get an outcome and the loop runs on, so outcomes[i] belongs to
        // targets[i] and `done` ends up raised by targets.size().
        if (!isCurrent()) {
            outcome.why = QCoreApplication::translate(
                "ChangeRequest", "The result changed before it was moved; it was left as it is.");
        } else if (stop.load()) {
            outcome.why =
                QCoreApplication::translate("ChangeRequest", "Stopped before it was moved.");
        } else {
            QString wayProblem;
            const ItemFacts again = readThroughChain(target, wayProblem);
            // Tested first, because blank facts would otherwise be reported as a change.
            if (!wayProblem.isEmpty())
                outcome.why = wayProblem;
            else if (again.kind != target.now.kind || !differences(target.now, again).empty())
                outcome.why = QCoreApplication::translate(
                    "ChangeRequest", "It changed again just now; it was left as it is.");
            else
                outcome = moveToTrash(target.path);
        }
        outcomes.push_back(std::move(outcome));
        done.fetch_add(1);
    }
    return outcomes;
}

TreeDeletion::Outcome ChangeRequest::erase(const std::vector<Target>& targets,
                                           std::shared_ptr<std::atomic<bool>> stop,
                                           std::shared_ptr<std::atomic<std::uint64_t>> done) const
{
    std::vector<TreeDeletion::Target> work;
    for (const Target& target : targets)
        work.push_back({target.node, target.path, target.now, target.chain});
    TreeDeletion deletion(m_tree, std::move(stop), std::move(done));
    // Captures copies instead of `this`, so the check does not depend on this request's lifetime.
    deletion.stopWhen(
        [current = m_current, generation = m_generation] { return current->load() != generation; });
    return deletion.run(work);
}
