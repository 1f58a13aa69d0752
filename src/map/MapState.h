// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "FolderTreeEdit.h"
#include "TreeIndex.h"

#include <QByteArray>
#include <QObject>
#include <memory>
#include <optional>

// What one Map window shows: the result, the folder in focus and the selected entry. The
// map, the list, the breadcrumbs and the status line all read and change this one object,
// which is how they share the selection. GUI thread only.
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

    [[nodiscard]] const std::shared_ptr<const FolderTree>& tree() const { return m_tree; }
    [[nodiscard]] const TreeIndex& index() const { return *m_index; }
    [[nodiscard]] FolderItem item(std::uint32_t node) const
    {
        return FolderItem(m_tree.get(), node);
    }
    [[nodiscard]] FolderItem focus() const;
    [[nodiscard]] std::optional<std::uint32_t> selection() const { return m_selection; }
    [[nodiscard]] FolderItem selectedItem() const;
    // The full path of an entry, as the file system spells it.
    [[nodiscard]] QByteArray pathOf(std::uint32_t node) const;

    void setFocus(std::uint32_t folder); // ignored unless a folder with children
    void focusUp();                      // the focused folder's folder, if any
    void select(std::optional<std::uint32_t> node);

signals:
    void resultChanged(); // a new result, or none
    void treeEdited();    // the same result with an entry less
    void focusChanged();
    void selectionChanged();

private:
    [[nodiscard]] bool isWithin(std::uint32_t node, std::uint32_t top) const;

    std::shared_ptr<const FolderTree> m_tree;
    std::unique_ptr<TreeIndex> m_index;
    QByteArray m_rootPath;
    std::uint32_t m_focus = 0;
    std::optional<std::uint32_t> m_selection;
};
