// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderTree.h"

#include <QTreeView>
#include <memory>

class FolderItemModel;

// The scrolling result rows: one row for the scanned folder, every folder collapsed until
// the user expands it, each level inset 10 points more than a plain tree would. Rows have
// no selection, context menu or action. GUI thread only; AppData must outlive the view.
class FolderView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderView)

public:
    static constexpr int kExtraInset = 10;

    explicit FolderView(AppData& appData, QWidget* parent = nullptr);
    ~FolderView() override;

    // Shows a new result (nullptr: no rows), all collapsed.
    void setTree(std::shared_ptr<const FolderTree> tree);
    [[nodiscard]] FolderItemModel& folderModel() const { return *m_model; }

private:
    FolderItemModel* m_model; // owned as a child
};
