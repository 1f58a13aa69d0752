// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

class EntryListModel;
class MapState;
class QLabel;
class QSortFilterProxyModel;
class QTreeView;

// The list of entries a panel found (largest files, matches, files of a type or age),
// sortable, several rows selectable; its selection is the state's both ways, like the tree
// list's. Below it a summary ("1,000 files, 12.3 GB") and buttons that copy the list as CSV
// or hand it on to be saved. GUI thread only; the state outlives it.
class EntryList : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryList)

public:
    EntryList(MapState& state, QWidget* parent = nullptr);

    // Shows these entries (in this order until sorted otherwise) and selects what of them
    // the state has selected.
    void setNodes(std::vector<std::uint32_t> nodes);
    [[nodiscard]] const std::vector<std::uint32_t>& nodes() const;
    [[nodiscard]] QTreeView& view() const { return *m_view; }
    [[nodiscard]] EntryListModel& listModel() const { return *m_model; }
    [[nodiscard]] QString summary() const;
    // The list in its shown order as CSV.
    [[nodiscard]] QString csv() const;
    // Selects every listed entry in the state.
    void selectAll();

signals:
    void activatedEntry(std::uint32_t node);
    void contextMenuWanted(const QPoint& globalPos);
    void saveWanted(const QString& csv); // the user asked to save the list as CSV

private:
    void showSelection();
    void takeSelection();

    MapState& m_state;
    EntryListModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTreeView* m_view;
    QLabel* m_summary;
    bool m_syncing = false;
};
