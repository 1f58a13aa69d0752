// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapState.h"

#include "ResultStore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Holds the shown tree with its parent index and link table, and carries focus and selection
// across edits of that tree. Entries are known by their index in the tree, and an edit can
// renumber them, so applyRemoval and applySplice first work out from the old tree what survives,
// then swap tree, index and links, then store the translated numbers. Signals go out last, apart
// from treeAboutToBeEdited, which is sent while the old tree is still in place. The selected set
// is kept sorted and without duplicates, which the binary searches rely on.
std::vector<std::uint32_t> sortedUnique(std::vector<std::uint32_t> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
}

} // namespace

MapState::MapState(QObject* parent) : QObject(parent) {}

MapState::~MapState() = default;

void MapState::setResult(std::shared_ptr<const FolderTree> tree, QByteArray rootPath)
{
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    m_index = m_tree ? std::make_unique<TreeIndex>(*m_tree) : nullptr;
    m_rootPath = std::move(rootPath);
    // Needs the tree, index and root path set above.
    indexLinks();
    m_focus = m_tree ? m_tree->root().index() : 0;
    m_selection.reset();
    m_selected.clear();
    // All members are in place before the first signal, so a listener to any of the three sees the
    // complete new state.
    emit resultChanged();
    emit focusChanged();
    emit selectionChanged();
}

void MapState::indexLinks()
{
    m_links.reset(); // it refers to the index it was built on
    if (m_tree)
        m_links = std::make_unique<LinkAliases>(*m_tree, *m_index, m_rootPath.toStdString());
}

bool MapState::isWithin(std::uint32_t node, std::uint32_t top) const
{
    // The climb starts at the node itself, so a node counts as within itself; applySplice rules
    // out the spliced folder separately.
    for (std::uint32_t at = node; at != TreeIndex::kNone; at = m_index->parentOf(at))
        if (at == top)
            return true;
    return false;
}

void MapState::applyRemoval(const TreeRemoval& removal)
{
    // Looked up by index: thousands of entries removed at once must not cost their square.
    std::unordered_set<std::uint32_t> removed;
    for (const TreeRemoval::Entry& entry : removal.entries)
        removed.insert(entry.removed);
    std::unordered_map<std::uint32_t, std::uint32_t> moves;
    for (const TreeRemoval::Move& move : removal.moves)
        moves.emplace(move.from, move.to);
    // True for a removed entry and for anything below one. It climbs the old index, so it may be
    // used only until m_index is replaced.
    const auto removedAbove = [&](std::uint32_t node) {
        for (std::uint32_t at = node; at != TreeIndex::kNone; at = m_index->parentOf(at))
            if (removed.count(at))
                return true;
        return false;
    };
    // Entries without a move keep their number. If 7 was removed and 9 moved to 7, a selected 9
    // becomes 7.
    const auto moved = [&](std::uint32_t node) {
        const auto found = moves.find(node);
        return found != moves.end() ? found->second : node;
    };
    emit treeAboutToBeEdited();
    // Focus climbs to the nearest folder that is still there.
    std::uint32_t focus = m_focus;
    while (removedAbove(focus))
        focus = m_index->parentOf(focus);
    std::optional<std::uint32_t> selection;
    // A current entry that is gone leaves no current entry; no neighbour takes its place.
    if (m_selection && !removedAbove(*m_selection))
        selection = moved(*m_selection);
    std::vector<std::uint32_t> selected;
    for (const std::uint32_t node : m_selected)
        if (!removedAbove(node))
            selected.push_back(moved(node));
    m_tree = removal.tree;
    m_index = std::make_unique<TreeIndex>(*m_tree);
    indexLinks();
    m_focus = moved(focus);
    m_selection = selection;
    // Moves can change the order: {4, 9} with 9 moved to 2 becomes {2, 4} only by sorting again.
    m_selected = sortedUnique(std::move(selected));
    emit treeEdited();
    emit focusChanged();
    emit selectionChanged();
}

std::vector<std::string> MapState::namesOf(std::uint32_t node) const
{
    return namesAlong(*m_tree, m_index->chainTo(node));
}

std::optional<std::uint32_t> MapState::childNamed(std::uint32_t folder, std::string_view name) const
{
    // The leading :: picks the free function, which the member of the same name would hide.
    return ::findByNames(*m_tree, {std::string(name)}, folder);
}

std::optional<std::uint32_t> MapState::findByNames(const std::vector<std::string>& names) const
{
    return m_tree ? ::findByNames(*m_tree, names) : std::nullopt;
}

void MapState::applySplice(const TreeSplice& splice)
{
    emit treeAboutToBeEdited();
    // Where each entry is, by name, while the old tree is still here.
    const auto inside = [&](std::uint32_t node) {
        // The folder itself is left out: remap handles it by number, not by name.
        return node != splice.folder && isWithin(node, splice.folder);
    };
    const auto namesIfInside = [&](std::uint32_t node) {
        return inside(node) ? std::optional(namesOf(node)) : std::nullopt;
    };
    const auto focusNames = namesIfInside(m_focus);
    std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::string>>>> selected;
    for (const std::uint32_t node : m_selected)
        selected.emplace_back(node, namesIfInside(node));
    const auto currentNames = m_selection ? namesIfInside(*m_selection) : std::nullopt;

    // The index follows the splice; a splice of another tree than the one shown gets a
    // new one (the window applies only splices of what it shows).
    m_index = m_tree.get() == splice.source
                  ? std::make_unique<TreeIndex>(std::move(*m_index), splice)
                  : std::make_unique<TreeIndex>(*splice.tree);
    // Swapped after the index, because the choice above compares the old tree with the splice's
    // source. The name lookups in remap search the tree set here.
    m_tree = splice.tree;
    indexLinks();
    const auto remap =
        [&](std::uint32_t node,
            const std::optional<std::vector<std::string>>& names) -> std::optional<std::uint32_t> {
        if (names)
            return findByNames(*names);
        // Entries outside the scanned folder keep their numbers, except that the old root becomes
        // the new one.
        return node == splice.oldRoot ? splice.newRoot : node;
    };
    m_focus = remap(m_focus, focusNames).value_or(splice.folderAfter());
    // The name may now belong to a file or an emptied folder, which setFocus would refuse too.
    if (!item(m_focus).isFolder() || item(m_focus).childCount() == 0)
        m_focus = splice.folderAfter();
    std::vector<std::uint32_t> nodes;
    for (const auto& [node, names] : selected)
        if (const auto kept = remap(node, names))
            nodes.push_back(*kept);
    m_selection = m_selection ? remap(*m_selection, currentNames) : std::nullopt;
    // Keeps the current entry in the set; sortedUnique drops the double when the loop already
    // added it.
    if (m_selection)
        nodes.push_back(*m_selection);
    m_selected = sortedUnique(std::move(nodes));
    emit treeEdited();
    emit focusChanged();
    emit selectionChanged();
}

FolderItem MapState::focus() const
{
    return m_tree ? item(m_focus) : FolderItem();
}

FolderItem MapState::selectedItem() const
{
    return m_tree && m_selection ? item(*m_selection) : FolderItem();
}

QByteArray MapState::pathOf(std::uint32_t node) const
{
    QByteArray path = m_rootPath;
    const std::vector<std::uint32_t> chain = m_index->chainTo(node);
    // Starts at 1 because the root path already stands for the root entry. The slash check covers
    // a root path that ends in one: "/" gives "/home", and "/data" gives "/data/home".
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (!path.endsWith('/'))
            path += '/';
        const std::string_view name = item(chain[i]).nameBytes();
        path.append(name.data(), qsizetype(name.size()));
    }
    return path;
}

void MapState::setFocus(std::uint32_t folder)
{
    if (!m_tree || folder == m_focus || !item(folder).isFolder() || item(folder).childCount() == 0)
        return;
    m_focus = folder;
    emit focusChanged();
}

void MapState::focusUp()
{
    if (!m_tree)
        return;
    const std::uint32_t parent = m_index->parentOf(m_focus);
    if (parent == TreeIndex::kNone)
        return;
    m_selection = m_focus; // coming back up, the folder just left stays in view as selected
    m_selected = {m_focus};
    m_focus = parent;
    // Selection and focus are both changed before either signal, so a view that rebuilds on
    // focusChanged already finds the folder just left as the current entry.
    emit focusChanged();
    emit selectionChanged();
}

void MapState::select(std::optional<std::uint32_t> node)
{
    setSelection(node ? std::vector<std::uint32_t>{*node} : std::vector<std::uint32_t>{}, node);
}

void MapState::setSelection(std::vector<std::uint32_t> nodes, std::optional<std::uint32_t> current)
{
    if (current)
        nodes.push_back(*current);
    nodes = sortedUnique(std::move(nodes));
    // Compared after sorting, so the same entries in another order count as no change and send no
    // signal.
    if (current == m_selection && nodes == m_selected)
        return;
    m_selection = current;
    m_selected = std::move(nodes);
    emit selectionChanged();
}

void MapState::toggleSelected(std::uint32_t node)
{
    // With {3, 5, 8} selected and 5 current, toggling 5 leaves {3, 8} and no current entry,
    // toggling 8 leaves {3, 5} with 5 still current, and toggling 6 gives {3, 5, 6, 8} with 6
    // current.
    std::vector<std::uint32_t> nodes = m_selected;
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), node);
    if (at != nodes.end() && *at == node) {
        nodes.erase(at);
        const std::optional<std::uint32_t> current =
            m_selection == node ? std::nullopt : m_selection;
        setSelection(std::move(nodes), current);
    } else {
        setSelection(std::move(nodes), node);
    }
}

bool MapState::isSelected(std::uint32_t node) const
{
    return std::binary_search(m_selected.begin(), m_selected.end(), node);
}

std::int64_t MapState::selectedBytes() const
{
    // An entry inside another selected one is already counted with it.
    std::int64_t total = 0;
    for (const std::uint32_t node : m_selected) {
        bool inside = false;
        // Climbs from the parent until a selected folder or the top is met. A selected folder of
        // 100 bytes, a selected 30-byte file inside it and a selected 20-byte file elsewhere add
        // up to 120.
        for (std::uint32_t at = m_index->parentOf(node); at != TreeIndex::kNone && !inside;
             at = m_index->parentOf(at))
            inside = isSelected(at);
        if (!inside)
            total += item(node).size();
    }
    return total;
}
