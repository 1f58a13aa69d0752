// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapState.h"

#include <algorithm>

MapState::MapState(QObject* parent) : QObject(parent) {}

MapState::~MapState() = default;

void MapState::setResult(std::shared_ptr<const FolderTree> tree, QByteArray rootPath)
{
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    m_index = m_tree ? std::make_unique<TreeIndex>(*m_tree) : nullptr;
    m_rootPath = std::move(rootPath);
    m_focus = m_tree ? m_tree->root().index() : 0;
    m_selection.reset();
    emit resultChanged();
    emit focusChanged();
    emit selectionChanged();
}

bool MapState::isWithin(std::uint32_t node, std::uint32_t top) const
{
    for (std::uint32_t at = node; at != TreeIndex::kNone; at = m_index->parentOf(at))
        if (at == top)
            return true;
    return false;
}

void MapState::applyRemoval(const TreeRemoval& removal)
{
    const auto removedAbove = [&](std::uint32_t node) {
        return std::any_of(
            removal.entries.begin(), removal.entries.end(),
            [&](const TreeRemoval::Entry& entry) { return isWithin(node, entry.removed); });
    };
    const auto moved = [&](std::uint32_t node) {
        for (const TreeRemoval::Move& move : removal.moves)
            if (move.from == node)
                return move.to;
        return node;
    };
    // Focus climbs to the nearest folder that is still there.
    std::uint32_t focus = m_focus;
    while (removedAbove(focus))
        focus = m_index->parentOf(focus);
    std::optional<std::uint32_t> selection;
    if (m_selection && !removedAbove(*m_selection))
        selection = moved(*m_selection);
    m_tree = removal.tree;
    m_index = std::make_unique<TreeIndex>(*m_tree);
    m_focus = moved(focus);
    m_selection = selection;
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
    m_focus = parent;
    emit focusChanged();
    emit selectionChanged();
}

void MapState::select(std::optional<std::uint32_t> node)
{
    if (node == m_selection)
        return;
    m_selection = node;
    emit selectionChanged();
}
