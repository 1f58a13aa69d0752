// SPDX-License-Identifier: GPL-3.0-or-later
// Times the Map's panels on a result of about one million entries, in a window of
// 1600×1000: each panel from a new focus to its list on screen (Largest Files, File Types,
// the Age histogram with its filter, Search by substring and by pattern); Refresh This
// Folder's splice of a fresh folder of 10,000 entries (on the worker) and then applying it
// (the state, the tree list, the map's new picture and the main window's rows, on the GUI
// thread); selecting 10,000 entries at once (tree list, map outlines, lists, status); and
// acting on them once the file system is done (the edit, the state, the map, the tree list).
// Each figure is GUI-thread CPU time, best of RUNS, with the wall time of that run.
//   QT_QPA_PLATFORM=offscreen bench_mappanels [RUNS]   (default 5)
#include "AgePanel.h"
#include "AppData.h"
#include "EntryList.h"
#include "FileTypesPanel.h"
#include "FolderTreeEdit.h"
#include "LargestFilesPanel.h"
#include "MapState.h"
#include "MapTreeView.h"
#include "MapWindow.h"
#include "ScanController.h"
#include "SearchPanel.h"
#include "SyntheticTree.h"
#include "ThreadTiming.h"
#include "TreeQueries.h"
#include "TreemapView.h"

#include <QApplication>
#include <QTabWidget>
#include <cstdio>
#include <functional>

namespace {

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
    std::printf("%-52s %8.1f ms CPU %8.1f ms wall   (budget %s)\n", what, timing.cpuMs,
                timing.wallMs, budget);
}

// Shows `panel` and times it from a new result to its list painted.
void timePanel(int runs, MapWindow& window, QWidget& panel, MapState& state,
               const std::shared_ptr<const FolderTree>& tree, const char* what, const char* budget,
               const std::function<void()>& after = {})
{
    window.panels().setCurrentWidget(&panel);
    QApplication::processEvents();
    print(what,
          best(
              runs, [&] { state.setFocus(tree->root().child(1).index()); },
              [&] {
                  state.setFocus(tree->root().index());
                  if (after)
                      after();
                  panel.repaint();
              }),
          budget);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::shared_ptr<const FolderTree> tree = SyntheticTree::build();
    std::printf("result: %zu entries, window 1600x1000, best of %d\n", tree->nodeCount(), runs);

    AppData appData;
    ScanController scans(appData, [](std::string_view, ScanObserver&) { return nullptr; });
    MapWindow window(MapSource{appData, scans, {}}, ItemActionServices{});
    window.resize(1600, 1000);
    window.show();
    scans.setFolder(tree, "/bench");
    QApplication::processEvents();
    MapState& state = window.state();
    const std::uint32_t root = tree->root().index();

    print("query: largest 1,000 files",
          best(
              runs, [] {}, [&] { (void)largestFiles(*tree, root, 1000); }),
          "-");
    KindClassifier kinds;
    print("query: file type totals",
          best(
              runs, [] {}, [&] { (void)typeTotals(*tree, root, kinds); }),
          "-");
    print("query: age histogram",
          best(
              runs, [] {}, [&] { (void)ageHistogram(*tree, root, QDate(2026, 12, 17)); }),
          "-");

    timePanel(runs, window, window.largestFiles(), state, tree, "Largest Files shown", "100 ms");
    timePanel(runs, window, window.fileTypes(), state, tree, "File Types shown", "100 ms");
    timePanel(runs, window, window.age(), state, tree, "Age histogram and filter shown", "100 ms");
    // Search: the text typed, then the whole result searched (as after zooming out).
    SearchPanel& search = window.search();
    search.search(QStringLiteral("a1b"));
    timePanel(runs, window, search, state, tree, "Search \"a1b\" shown", "200 ms");
    search.search(QStringLiteral("*7?.mp4"));
    timePanel(runs, window, search, state, tree, "Search \"*7?.mp4\" shown", "200 ms");
    std::printf("  matches of *7?.mp4: %zu\n", search.list().nodes().size());

    // Refresh: a folder of 1,000 files found holding 10,000.
    window.panels().setCurrentWidget(&window.tree());
    const auto fresh = SyntheticTree::folder(10'000);
    std::optional<TreeSplice> splice;
    print("refresh: splice 10,000 entries (worker thread)",
          best(
              runs, [] {},
              [&] {
                  const std::uint32_t folder = tree->root().child(5).index();
                  splice = spliceSubtree(*tree, state.index().chainTo(folder), *fresh);
              }),
          "-");
    const auto unrefreshed = [&] {
        scans.setFolder(tree, "/bench");
        window.treemap().repaint();
        window.tree().repaint();
    };
    print("refresh: apply to the state and the tree list",
          best(runs, unrefreshed,
               [&] {
                   scans.results().applySplice(*splice); // the Map's state follows
                   window.tree().repaint();
               }),
          "-");
    print("refresh: apply and redraw (GUI thread)",
          best(runs, unrefreshed,
               [&] {
                   scans.results().applySplice(*splice); // the Map's state follows
                   window.treemap().repaint();
                   window.tree().repaint();
               }),
          "50 ms");

    // 10,000 entries selected at once (as the Age filter's Select All does).
    std::vector<std::uint32_t> many = largestFiles(*tree, root, 10'000);
    print("select 10,000 entries (tree, map, status)",
          best(
              runs, [&] { state.select(std::nullopt); },
              [&] {
                  state.setSelection(many, many.front());
                  window.treemap().repaint();
                  window.tree().repaint();
              }),
          "200 ms");

    // Acting on those 10,000 once the file system is done with them: one edit of the result
    // (as ItemActions does after a move to the trash), the state, the map and the tree list.
    std::optional<TreeRemoval> removal;
    print("act on 10,000 selected files (result, map, tree)",
          best(
              runs,
              [&] {
                  scans.setFolder(tree, "/bench");
                  state.setSelection(many, many.front());
                  window.treemap().repaint();
                  window.tree().repaint();
              },
              [&] {
                  std::vector<std::vector<std::uint32_t>> paths;
                  for (const std::uint32_t node : state.selectedNodes())
                      paths.push_back(state.index().chainTo(node));
                  removal = removeEntries(*state.tree(), paths);
                  scans.results().applyRemoval(*removal); // the Map's state follows
                  window.treemap().repaint();
                  window.tree().repaint();
              }),
          "200 ms");
    return 0;
}
