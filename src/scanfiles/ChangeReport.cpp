// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeReport.h"

#include "FormatBytes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Reports what changed between two scans of a folder, as tallies, as a list of the largest changes
// and as plain text. changeReport() takes its totals from the TreeComparison, its tallies from
// countChanges() and its lines from largestChanges(). Entries still present are addressed by their
// node index in the current tree, removed ones by their position in comparison.removed(), and the
// two must not be mixed. Candidates are first chosen by size alone, and paths are made afterwards
// for the few that were kept.
constexpr std::uint32_t kNoParent = UINT32_MAX;

// Each node's folder, so paths can be made for the few entries that are listed.
std::vector<std::uint32_t> parentsOf(const FolderTree& tree)
{
    // A node that lies in no child block, such as the root, keeps kNoParent, which is where
    // pathOf() stops climbing.
    std::vector<std::uint32_t> parents(tree.nodeCount(), kNoParent);
    for (std::uint32_t i = 0; i < tree.nodeCount(); ++i) {
        const FolderNode& node = tree.node(i);
        // A folder's children are consecutive nodes: firstChild 2 with a count of 3 sets the
        // parent of nodes 2, 3 and 4.
        for (std::uint32_t c = 0, count = tree.childCount(node); c < count; ++c)
            parents[node.firstChild + c] = i;
    }
    return parents;
}

std::string pathOf(const FolderTree& tree, const std::vector<std::uint32_t>& parents,
                   std::uint32_t index, std::string_view rootPath)
{
    std::vector<std::string_view> names;
    // Climbs from the entry to the root, so the names come out deepest first and are joined in
    // reverse below. The root's own name is not collected, as `rootPath` stands for it; for the
    // root itself the result is `rootPath` unchanged.
    for (; parents[index] != kNoParent; index = parents[index])
        names.push_back(tree.name(tree.node(index)));
    std::string path(rootPath);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // A root path that already ends in a slash gets no second one: "/" and "srv" give "/srv",
        // "/home" and "ann" give "/home/ann".
        if (path.empty() || path.back() != '/')
            path += '/';
        path += *it;
    }
    return path;
}

ChangedEntry::Kind kindOf(EntryChange change)
{
    // Only grown and shrunk are told apart here, and the rest maps to added. Removed entries have
    // no current node to ask about, so largestChanges() sets their kind itself.
    switch (change) {
    case EntryChange::grown:
        return ChangedEntry::Kind::grown;
    case EntryChange::shrunk:
        return ChangedEntry::Kind::shrunk;
    default:
        return ChangedEntry::Kind::added;
    }
}

std::uint64_t amount(std::int64_t delta)
{
    // Negates in unsigned arithmetic, because -INT64_MIN does not fit an int64_t: -5 gives 5 and
    // INT64_MIN gives 2^63.
    return delta < 0 ? std::uint64_t(0) - std::uint64_t(delta) : std::uint64_t(delta);
}

// The amount formatted, with its sign in front.
std::string signedBytes(std::int64_t delta)
{
    // The cap matters for INT64_MIN alone, whose amount of 2^63 would turn negative again when
    // cast back for formatBytes().
    const std::uint64_t size = std::min<std::uint64_t>(amount(delta), INT64_MAX);
    return (delta > 0 ? "+" : delta < 0 ? "-" : "") + formatBytes(std::int64_t(size));
}

// A candidate before its path is made: a current index, or a removed entry's position.
struct Candidate
{
    std::uint64_t amount;
    std::int64_t delta;
    std::uint32_t index;
    bool removed;
};

} // namespace

const char* changeKindName(ChangedEntry::Kind kind)
{
    switch (kind) {
    case ChangedEntry::Kind::grown:
        return "grown";
    case ChangedEntry::Kind::shrunk:
        return "shrunk";
    case ChangedEntry::Kind::added:
        return "new";
    case ChangedEntry::Kind::removed:
        return "removed";
    }
    return "";
}

std::string missingFiguresProblem(const MissingFigures& missing)
{
    // Only one problem is reported: when both figures are missing, disk usage comes first.
    if (missing.diskUsage)
        return "the older scan file records no disk usage (\"dsize\"), so sizes by disk usage "
               "cannot be compared; compare by apparent size instead";
    if (missing.linkIdentity)
        return "the older scan file records files with several names without their inode "
               "(\"ino\"), so they cannot be counted once; compare with each name counted";
    return {};
}

ChangeCounts countChanges(const TreeComparison& comparison)
{
    ChangeCounts counts;
    const FolderTree& tree = comparison.current();
    // Goes over every node, so the root and the folders are tallied along with the files.
    for (std::uint32_t i = 0; i < tree.nodeCount(); ++i) {
        switch (comparison.change(FolderItem(&tree, i))) {
        case EntryChange::grown:
            ++counts.grown;
            break;
        case EntryChange::shrunk:
            ++counts.shrunk;
            break;
        case EntryChange::added:
            ++counts.added;
            break;
        case EntryChange::unknown:
            ++counts.unknown;
            break;
        case EntryChange::unchanged:
            break;
        }
    }
    counts.removed = comparison.removed().size();
    return counts;
}

std::vector<ChangedEntry> largestChanges(const TreeComparison& comparison,
                                         std::string_view rootPath, std::size_t count)
{
    const FolderTree& tree = comparison.current();
    // The standard heap functions put the greatest element by their comparison in front; with the
    // comparison turned round, that is the smallest amount.
    const auto larger = [](const Candidate& a, const Candidate& b) { return a.amount > b.amount; };
    // A heap of the `count` largest so far, its smallest on top.
    std::vector<Candidate> best;
    const auto offer = [&](const Candidate& candidate) {
        // The test for a count of 0 also protects best.front() below, which needs a non-empty
        // heap.
        if (count == 0 || candidate.amount == 0)
            return;
        // With a count of 2 and amounts 50 and 30 held, 20 is turned away here, while 40 goes in
        // and 30 is popped.
        if (best.size() == count && !larger(candidate, best.front()))
            return;
        best.push_back(candidate);
        std::push_heap(best.begin(), best.end(), larger);
        if (best.size() > count) {
            std::pop_heap(best.begin(), best.end(), larger);
            best.pop_back();
        }
    };
    const std::uint32_t root = tree.root().index();
    for (std::uint32_t i = 0; i < tree.nodeCount(); ++i) {
        const std::int64_t delta = comparison.delta(FolderItem(&tree, i));
        // The root is left out of the list, since changeReport() gives its change in the summary
        // line.
        if (i != root)
            offer({amount(delta), delta, i, false});
    }
    const auto& removed = comparison.removed();
    for (std::uint32_t r = 0; r < removed.size(); ++r) {
        const std::int64_t size = comparison.older().node(removed[r].older).size();
        // A removed entry counts as a loss of its whole size: 500 bytes gone become a delta of
        // -500 with an amount of 500.
        offer({amount(-size), -size, r, true});
    }
    const std::vector<std::uint32_t> parents = parentsOf(tree);
    std::vector<ChangedEntry> entries;
    for (const Candidate& candidate : best) {
        if (!candidate.removed) {
            const FolderItem item(&tree, candidate.index);
            entries.push_back({pathOf(tree, parents, candidate.index, rootPath), candidate.delta,
                               kindOf(comparison.change(item))});
            continue;
        }
        // `folder` is a node of the current tree, the one the entry is missing from, while `older`
        // is a node of the older tree. Each index is valid only in its own tree.
        const TreeComparison::Removed& gone = removed[candidate.index];
        std::string path = pathOf(tree, parents, gone.folder, rootPath);
        if (path.empty() || path.back() != '/')
            path += '/';
        path += comparison.older().name(comparison.older().node(gone.older));
        entries.push_back({std::move(path), candidate.delta, ChangedEntry::Kind::removed});
    }
    // The heap leaves the entries in no useful order. Comparing paths on equal amounts makes the
    // order of the listed entries repeatable.
    std::sort(entries.begin(), entries.end(), [](const ChangedEntry& a, const ChangedEntry& b) {
        return amount(a.delta) != amount(b.delta) ? amount(a.delta) > amount(b.delta)
                                                  : a.path < b.path;
    });
    return entries;
}

std::string changeReport(const TreeComparison& comparison, std::string_view rootPath,
                         std::size_t count)
{
    const ChangeCounts counts = countChanges(comparison);
    const std::int64_t now = comparison.current().root().size();
    const std::int64_t was = comparison.older().root().size();
    const std::int64_t change = comparison.delta(comparison.current().root());
    std::string text = "Change of " + std::string(rootPath) + ": " + signedBytes(change) +
                       " (was " + formatBytes(was) + ", now " + formatBytes(now) + "); " +
                       std::to_string(counts.grown) + " grown, " + std::to_string(counts.shrunk) +
                       " shrunk, " + std::to_string(counts.added) + " new, " +
                       std::to_string(counts.removed) + " removed\n";
    // The unknown entries show up only in this note; the summary line leaves them out.
    if (comparison.older().stopped())
        text += "(the older scan was stopped: " + std::to_string(counts.unknown) +
                " entries it did not reach are not counted as new)\n";
    if (comparison.current().stopped())
        text += "(this scan was stopped: what it did not reach is not counted as removed)\n";
    for (const ChangedEntry& entry : largestChanges(comparison, rootPath, count)) {
        // Holds only the two padded columns, so "+800.00 MB" gets two blanks in front. The path is
        // appended as a string and can be of any length.
        char head[48];
        std::snprintf(head, sizeof head, "%12s  %-8s ", signedBytes(entry.delta).c_str(),
                      changeKindName(entry.kind));
        text += head + entry.path + "\n";
    }
    return text;
}
