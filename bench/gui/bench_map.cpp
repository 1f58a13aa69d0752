// SPDX-License-Identifier: GPL-3.0-or-later
// Times the Map on a result of about one million entries, map area 1600×1000: the first
// picture (index of the result, layout, cushions, paint), a re-layout after a resize, a
// hover highlight, and the update after moving a folder with 100,000 entries below it to
// the trash (the tree edit, the map's state, the main window's rows with that folder
// expanded, and the map's new picture; the move on disk itself is not included). Each
// figure is GUI-thread CPU time, best of RUNS, with the wall time of that run.
//   QT_QPA_PLATFORM=offscreen bench_map [RUNS]   (default 5)
#include "AppData.h"
#include "FolderItemModel.h"
#include "FolderTreeEdit.h"
#include "FolderView.h"
#include "KindColoring.h"
#include "MapState.h"
#include "SyntheticTree.h"
#include "ThreadTiming.h"
#include "TreemapView.h"

#include <QApplication>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Best of `runs`; `prepare` runs untimed before each.
Timing best(int runs, const std::function<void()>& prepare, const std::function<void()>& action)
{
    Timing result;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const Timing now = timeThread(action);
        if (now.cpuMs < result.cpuMs)
            result = now;
    }
    return result;
}

void print(const char* what, Timing timing, const char* budget)
{
    std::printf("%-44s %8.1f ms CPU %8.1f ms wall   (budget %s)\n", what, timing.cpuMs,
                timing.wallMs, budget);
}

void paintNow(TreemapView& view)
{
    view.repaint();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::shared_ptr<const FolderTree> tree = SyntheticTree::build();
    std::printf("result: %zu entries, map 1600x1000, best of %d\n", tree->nodeCount(), runs);

    MapState state;
    TreemapView view(state, std::make_unique<KindColoring>());
    view.resize(1600, 1000);
    view.show();
    QApplication::processEvents();

    print("first picture",
          best(
              runs,
              [&] {
                  state.setResult(nullptr, {});
                  paintNow(view);
              },
              [&] {
                  state.setResult(tree, "/bench");
                  paintNow(view);
              }),
          "150 ms");
    std::printf("  tiles laid out: %zu\n", view.tiles().size());

    bool wide = true;
    print("re-layout after a resize",
          best(
              runs, [] {},
              [&] {
                  view.resize(wide ? 1500 : 1600, wide ? 950 : 1000);
                  wide = !wide;
                  paintNow(view);
              }),
          "100 ms");

    int step = 0;
    print("hover highlight",
          best(
              runs * 20, [] {},
              [&] {
                  view.hoverAt(QPointF(37 + 13 * (step % 100), 29 + 7 * (step % 120)));
                  ++step;
                  paintNow(view);
              }),
          "16 ms");

    AppData appData;
    FolderView rows(appData);
    const FolderItem big = tree->root().child(0); // "big": 100,000 files
    // Phases of the best run: the tree edit, the map's state, the rows, the map's picture.
    Timing trash;
    std::array<double, 4> phases{};
    for (int run = 0; run < runs; ++run) {
        state.setResult(nullptr, {});
        state.setResult(tree, "/bench");
        paintNow(view);
        rows.setTree(nullptr);
        rows.setTree(tree);
        const QModelIndex top = rows.folderModel().index(0, 0);
        rows.expand(top);
        rows.expand(rows.folderModel().index(0, 0, top));
        QApplication::processEvents();
        const std::vector<std::uint32_t> chain{tree->root().index(), big.index()};
        std::optional<TreeRemoval> removal;
        const Timing edit = timeThread([&] { removal = removeEntry(*tree, chain); });
        const Timing mapState = timeThread([&] { state.applyRemoval(*removal); });
        const Timing rowsUpdate = timeThread([&] {
            rows.folderModel().applyRemoval(*removal);
            appData.setSelectedDirectorySize(removal->tree->root().size());
            QApplication::processEvents();
            rows.viewport()->repaint();
        });
        const Timing picture = timeThread([&] { paintNow(view); });
        const Timing total{edit.cpuMs + mapState.cpuMs + rowsUpdate.cpuMs + picture.cpuMs,
                           edit.wallMs + mapState.wallMs + rowsUpdate.wallMs + picture.wallMs};
        if (total.cpuMs < trash.cpuMs) {
            trash = total;
            phases = {edit.cpuMs, mapState.cpuMs, rowsUpdate.cpuMs, picture.cpuMs};
        }
    }
    print("trash update, 100,000 entries below", trash, "100 ms");
    std::printf(
        "  CPU ms: tree edit %.1f, map state %.1f, main window rows %.1f, map picture %.1f\n",
        phases[0], phases[1], phases[2], phases[3]);
    return 0;
}
