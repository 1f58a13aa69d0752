// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "FolderTreeEdit.h"
#include "LinkAliases.h"
#include "TreeIndex.h"

#include <QByteArray>
#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one Map window shows: the result, the folder in focus and the selected entries. The
// map, the tree list, the panels, the breadcrumbs and the status line all read and change
// this one object, which is how they share the selection. The selection is a set of
// entries plus one current entry (the one keys move from and the status line tells about);
// the current entry, when there is one, is always in the set. GUI thread only.
class MapState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapState)

public:
    explicit MapState(QObject* parent = nullptr);
    ~MapState() override;

    // A new result (nullptr: none), scanned at `rootPath` (raw bytes): focus on its root,
    // nothing selected. The same tree again changes nothing.
    void setResult(std::shared_ptr<const FolderTree> tree, QByteArray rootPath);
    // The result after entries left it: focus and selection stay where they can (focus on
    // the nearest folder left when it was on or below a removed entry).
    void applyRemoval(const TreeRemoval& removal);
    // The result after one folder was scanned again: focus and selection stay on the same
    // entries where the fresh scan still has them (found by name below the folder), else
    // on the folder.
    void applySplice(const TreeSplice& splice);
    // An entry of the shown result found by the names from the root down; nullopt when
    // there is none.
    [[nodiscard]] std::optional<std::uint32_t>
    findByNames(const std::vector<std::string>& names) const;
    // The child of `folder` called `name`, if it has one.
    [[nodiscard]] std::optional<std::uint32_t> childNamed(std::uint32_t folder,
                                                          std::string_view name) const;
    // The names from the root down to an entry (the root's not included).
    [[nodiscard]] std::vector<std::string> namesOf(std::uint32_t node) const;

    [[nodiscard]] const std::shared_ptr<const FolderTree>& tree() const { return m_tree; }
    [[nodiscard]] const TreeIndex& index() const { return *m_index; }
    // Entries shown more than once through followed links; only while there is a result.
    [[nodiscard]] const LinkAliases& links() const { return *m_links; }
    [[nodiscard]] FolderItem item(std::uint32_t node) const
    {
        return FolderItem(m_tree.get(), node);
    }
    [[nodiscard]] FolderItem focus() const;
    // The current entry.
    [[nodiscard]] std::optional<std::uint32_t> selection() const { return m_selection; }
    [[nodiscard]] FolderItem selectedItem() const;
    // Every selected entry, in ascending index order.
    [[nodiscard]] const std::vector<std::uint32_t>& selectedNodes() const { return m_selected; }
    [[nodiscard]] bool isSelected(std::uint32_t node) const;
    [[nodiscard]] std::int64_t selectedBytes() const;
    // The full path of an entry, as the file system spells it.
    [[nodiscard]] QByteArray pathOf(std::uint32_t node) const;

    void setFocus(std::uint32_t folder); // ignored unless a folder with children
    void focusUp();                      // the focused folder's folder, if any
    // Selects `node` alone (nothing for nullopt).
    void select(std::optional<std::uint32_t> node);
    // Selects `nodes` with `current` as the current entry (added to the set when missing).
    void setSelection(std::vector<std::uint32_t> nodes, std::optional<std::uint32_t> current);
    // Adds `node` to the selection or takes it out; it becomes the current entry when added.
    void toggleSelected(std::uint32_t node);

signals:
    void resultChanged();       // a new result, or none
    void treeAboutToBeEdited(); // the old tree is still shown (views note what they show)
    void treeEdited();          // the same result with an entry less, or a folder scanned again
    void focusChanged();
    void selectionChanged();

private:
    void indexLinks();
    [[nodiscard]] bool isWithin(std::uint32_t node, std::uint32_t top) const;

    std::shared_ptr<const FolderTree> m_tree;
    std::unique_ptr<TreeIndex> m_index;
    std::unique_ptr<LinkAliases> m_links; // of m_tree and m_index
    QByteArray m_rootPath;
    std::uint32_t m_focus = 0;
    std::optional<std::uint32_t> m_selection;
    std::vector<std::uint32_t> m_selected; // sorted, unique
};
