// SPDX-License-Identifier: GPL-3.0-or-later
// Times the result rows on a result of about one million entries: expanding a folder of
// 100,000 entries (its first listing, so sorting included), and changing the sort order
// with many folders open. Each figure covers the model work, the view's layout and one
// full repaint, as GUI-thread CPU time (best of RUNS) and wall time of that run; on a
// busy machine the CPU figure is the one to compare with the 100 ms budget.
//   bench_resultrows [OPEN_FOLDERS [RUNS]]   (defaults: 200 folders of 1,000 entries, 5)
#include "AppData.h"
#include "FolderItemModel.h"
#include "FolderView.h"
#include "ModelSearch.h"
#include "SortOrder.h"
#include "SortPickerView.h"
#include "SyntheticTree.h"
#include "ThreadTiming.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

Timing timed(const std::function<void()>& action, FolderView& view)
{
    return timeThread([&] {
        action();
        QApplication::processEvents();
        view.viewport()->repaint();
    });
}

void keepBest(Timing& best, Timing run)
{
    if (run.cpuMs < best.cpuMs)
        best = run;
}

Timing benchExpand(FolderView& view, const std::shared_ptr<const FolderTree>& tree, int runs)
{
    Timing best;
    for (int run = 0; run < runs; ++run) {
        view.setTree(tree); // every folder unlisted again
        const QModelIndex root = view.folderModel().index(0, 0);
        view.expand(root);
        QApplication::processEvents();
        const QModelIndex big = childNamed(view.folderModel(), root, "big");
        keepBest(best, timed([&] { view.expand(big); }, view));
    }
    return best;
}

void openFolders(FolderView& view, int count)
{
    const FolderItemModel& model = view.folderModel();
    const QModelIndex root = model.index(0, 0);
    for (int row = 0, opened = 0; row < model.rowCount(root) && opened < count; ++row) {
        const QModelIndex folder = model.index(row, 0, root);
        if (!view.isExpanded(folder)) {
            view.expand(folder);
            ++opened;
        }
    }
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int open = argc > 1 ? std::atoi(argv[1]) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const auto tree = SyntheticTree::build();
    std::printf("tree: %zu entries; GUI-thread CPU ms (best of %d) / wall ms of that run\n",
                tree->nodeCount(), runs);

    AppData appData;
    appData.setSelectedDirectorySize(tree->root().size());
    FolderView view(appData);
    view.resize(850, 600);
    view.show();
    const Timing expand = benchExpand(view, tree, runs);
    std::printf("expand a folder of %u entries:           %7.1f / %7.1f\n",
                SyntheticTree::kBigFolderFiles, expand.cpuMs, expand.wallMs);

    openFolders(view, open);
    std::printf("sort order change with root, big and %d folders of %u entries open:\n", open,
                SyntheticTree::kFilesPerFolder);
    const SortOrder cycle[] = {SortOrder::sizeDesc, SortOrder::nameDesc, SortOrder::sizeAsc,
                               SortOrder::nameAsc};
    Timing best[4];
    for (int run = 0; run < runs; ++run)
        for (int i = 0; i < 4; ++i)
            keepBest(best[i], timed([&] { appData.setSortOrder(cycle[i]); }, view));
    for (int i = 0; i < 4; ++i)
        std::printf("  -> %-34s %7.1f / %7.1f\n", qPrintable(sortOrderLabel(cycle[i])),
                    best[i].cpuMs, best[i].wallMs);
    return 0;
}
