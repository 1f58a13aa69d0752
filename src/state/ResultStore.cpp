// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultStore.h"

namespace {

// Process-wide, so a generation never names two results, even of two windows.
std::uint64_t nextGeneration()
{
    // fetch_add() returns the previous value, so the first generation is 1 and 0 is never handed
    // out in practice. Being atomic, it gives two threads different numbers.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1) + 1;
}

} // namespace

// An edit is either a removal or a splice; when removal() is null, splice() is dereferenced
// unchecked, so an edit must hold one of them.
const std::shared_ptr<const FolderTree>& ResultEdit::tree() const
{
    return removal() ? removal()->tree : splice()->tree;
}

const FolderTree* ResultEdit::source() const
{
    return removal() ? removal()->source : splice()->source;
}

ResultStore::ResultStore(AppData& appData, QObject* parent)
    : QObject(parent), m_appData(appData),
      m_generation(std::make_shared<std::atomic<std::uint64_t>>(nextGeneration()))
{
}

void ResultStore::replace(Result tree, std::string rootPath, Origin origin)
{
    m_tree = std::move(tree);
    m_rootPath = std::move(rootPath);
    m_origin = origin;
    // Tree, path, origin and generation are all in place before the signal, so slots see one
    // consistent result. The size follows after it, as 0 for a null tree.
    m_generation->store(nextGeneration());
    emit replaced();
    m_appData.setSelectedDirectorySize(m_tree ? m_tree->root().size() : 0);
}

void ResultStore::clear()
{
    // Only the tree goes and the generation moves on; root path and origin keep their values until
    // the next replace().
    m_tree.reset();
    m_generation->store(nextGeneration());
    emit replaced();
}

bool ResultStore::applyRemoval(TreeRemoval removal)
{
    // Compares identity, not content: every applied edit installs another tree, so an edit
    // prepared from an earlier one is refused.
    if (!m_tree || removal.source != m_tree.get() || !removal.tree)
        return false;
    // The 0 is a placeholder that apply() overwrites with a fresh generation.
    apply({0, std::move(removal)});
    return true;
}

bool ResultStore::applySplice(TreeSplice splice)
{
    if (!m_tree || splice.source != m_tree.get() || !splice.tree)
        return false;
    apply({0, std::move(splice)});
    return true;
}

void ResultStore::apply(ResultEdit edit)
{
    edit.generation = nextGeneration();
    m_tree = edit.tree();
    m_generation->store(edit.generation);
    emit edited(edit);
    m_appData.setSelectedDirectorySize(m_tree->root().size());
}

std::optional<std::uint32_t> findByNames(const FolderTree& tree,
                                         const std::vector<std::string>& names,
                                         std::optional<std::uint32_t> from)
{
    std::uint32_t at = from.value_or(tree.root().index());
    for (const std::string& name : names) {
        const FolderNode& node = tree.node(at);
        const std::uint32_t count = tree.childCount(node);
        // Children sit side by side from firstChild. With firstChild 10 and three children, a
        // match on the last gives found 2 and node 12. No match, or no children, ends with found
        // equal to count. An empty name list returns the starting node.
        std::uint32_t found = 0;
        while (found < count && tree.name(tree.node(node.firstChild + found)) != name)
            ++found;
        if (found == count)
            return std::nullopt;
        at = node.firstChild + found;
    }
    return at;
}

std::vector<std::string> namesAlong(const FolderTree& tree, const std::vector<std::uint32_t>& chain)
{
    std::vector<std::string> names;
    // Skips the chain's first node, where findByNames() starts by default when that node is the
    // root. A chain of 0, 4, 9 gives the names of 4 and 9, which can locate the folder in another
    // tree with different indices.
    for (std::size_t i = 1; i < chain.size(); ++i)
        names.emplace_back(tree.name(tree.node(chain[i])));
    return names;
}
