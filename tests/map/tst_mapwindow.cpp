// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgePanel.h"
#include "EntryList.h"
#include "FileTypesPanel.h"
#include "GrowthColoring.h"
#include "HighlightColoring.h"
#include "KindColoring.h"
#include "LargestFilesPanel.h"
#include "MapFixture.h"
#include "MapState.h"
#include "MapTreeModel.h"
#include "MapTreeView.h"
#include "MemorySettingsStore.h"
#include "SearchPanel.h"
#include "TreemapView.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Tests the map window as a whole: the treemap, the sortable tree, the side panels and the status
// line, all driven by one MapState. Tests that need a window build their own MapFixture, hand it a
// small made-up folder tree or a real scan, then act through keys, clicks, view selections or
// direct calls and check what the other parts show. Nearly all expected numbers come from the
// sizes and dates in home(), so a change there reaches many tests. No state passes from one test
// to the next. Data-driven tests take their rows from the slot of the same name ending in _data.
Q_DECLARE_METATYPE(EntryChange)
Q_DECLARE_METATYPE(GrowthColoring::Level)

namespace {

constexpr std::int64_t kDay = 86'400;
// Days from 1970-01-01: 54 years of 365 days make 19,710, and the 13 leap days from 1972 to 2020
// bring it to 19,723.
constexpr std::int64_t k2024 = 19'723 * kDay; // 2024-01-01

// The folder most tests show. Videos holds 7500 bytes, Music 1600, notes.txt 300 and empty none:
// 9400 in all. The dates fall on 2024-01-01 (film.mkv), 01-11 (Videos), 04-10 (notes.txt) and
// 07-19 (Music). The other entries are given no date on purpose, as the age, sorting and CSV tests
// need entries whose date is unknown.
FixtureEntry home()
{
    return folder("alex", {modifiedAt(folder("Videos", {modifiedAt(file("film.mkv", 6000), k2024),
                                                        file("clip.mp4", 1500)}),
                                      k2024 + 10 * kDay),
                           modifiedAt(folder("Music", {file("a.flac", 900), file("b.flac", 700)}),
                                      k2024 + 200 * kDay),
                           modifiedAt(file("notes.txt", 300), k2024 + 100 * kDay + 5),
                           folder("empty", {})});
}

// home() as an earlier scan saw it: a longer clip, a smaller a.flac, no notes.txt.
FixtureEntry homeBefore()
{
    // Against home() this makes Videos 8500 to 7500 (-1000), Music 1000 to 1600 (+600), notes.txt
    // new (+300) and empty unchanged, so the comparison test meets growth, shrinkage, a new entry
    // and no change at the top level.
    return folder("alex", {folder("Videos", {file("film.mkv", 6000), file("clip.mp4", 2500)}),
                           folder("Music", {file("a.flac", 300), file("b.flac", 700)}),
                           folder("empty", {})});
}

// Shows the tree and forces a layout at a fixed size, so that tiles can be read and clicked
// without waiting for the window to be shown. The tree has to be there before the layout. The
// reference points into the window of the given fixture and is good only as long as that fixture
// lives.
TreemapView& laidOut(MapFixture& map, const std::shared_ptr<const FolderTree>& tree)
{
    map.show(tree, "/home/alex");
    TreemapView& treemap = map.window->treemap();
    treemap.resize(800, 500);
    treemap.ensureLaidOut();
    return treemap;
}

} // namespace

class TestMapWindow : public QObject
{
    Q_OBJECT

private slots:
    void followsTheResult()
    {
        MapFixture map;
        // Checked before anything is shown, so that the empty window is covered too.
        QVERIFY(!map.window->showsResult());
        QCOMPARE(map.window->statusText(), QStringLiteral("No scan result yet"));
        map.show(buildFixtureTree(home()), "/home/alex");
        QVERIFY(map.window->showsResult());
        // Counts the scanned folder itself: two folders with two files apiece make six, then
        // notes.txt and empty, then the root.
        QVERIFY(map.window->statusText().contains("9 entries in the result"));
        QVERIFY(!map.window->statusText().contains("Scan stopped"));
        // The rows are the children of the focused folder, not the folder itself.
        QCOMPARE(map.window->tree().model()->rowCount(), 4);
        // What a stopped scan found says so.
        map.show(buildFixtureTree(home()), "/home/alex", ScanController::Origin::StoppedWalk);
        QVERIFY2(map.window->statusText().endsWith(
                     "Scan stopped: folders it had not reached are missing from the result"),
                 qPrintable(map.window->statusText()));
        // The window follows the result store, so clearing the store is enough to empty the
        // window.
        map.scans.results().clear();
        QVERIFY(!map.window->showsResult());
    }

    // Folders that could not be read are counted in the status line and named in its tip.
    void countsUnreadableFolders()
    {
        // The tree is built by hand because a root without children but with unreadable folders is
        // simpler to state here than to set up on a disk.
        MapFixture map;
        FolderTreeBuilder builder;
        FolderNode root = builder.makeNode("srv", true);
        builder.setChildren(root, 0, 0, 0);
        builder.addUnreadableFolder("a/locked");
        builder.addUnreadableFolder("b");
        map.show(builder.finish(root), "/srv");
        // One function gives both texts: false asks for the count in the status line, true for the
        // paths, one on a line, in the order they were added here.
        QCOMPARE(map.window->unreadableText(false), QStringLiteral("2 folders could not be read"));
        QCOMPARE(map.window->unreadableText(true), QStringLiteral("a/locked\nb"));
        map.show(buildFixtureTree(home()), "/home/alex");
        // A new result without unreadable folders has to clear the count of the one before.
        QCOMPARE(map.window->unreadableText(false), QString());
    }

    void keepsThePathTheResultWasScannedAt()
    {
        // The selected folder is shared by every window: another may pick another folder
        // while this one's scan runs.
        MapFixture map;
        // Set before startScan(), so that the fixture has a result to give when the scan ends.
        map.scanResult = buildFixtureTree(home());
        map.scans.startScan(QUrl::fromLocalFile(QStringLiteral("/home/alex")));
        // Changed after the start and before the event loop runs again, which is the moment the
        // test is about. If the window read the selected folder on arrival, the path below would
        // start with /srv/other.
        map.appData.setSelectedDirectory(QUrl::fromLocalFile(QStringLiteral("/srv/other")));
        // The result comes through the event loop, which QTRY_VERIFY keeps running until the check
        // holds or its time is up.
        QTRY_VERIFY(map.window->showsResult());
        const std::uint32_t flac = nodeAt(*map.scans.folder(), {"Music", "a.flac"});
        QCOMPARE(map.window->state().pathOf(flac), QByteArray("/home/alex/Music/a.flac"));
    }

    void zoomsAndGoesUpWithKeys()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        map.window->resize(900, 600);
        map.window->show();
        // Key events and focus need a window that is really on screen, so this wait comes before
        // setFocus().
        QVERIFY(QTest::qWaitForWindowExposed(map.window.get()));
        TreemapView& treemap = map.window->treemap();
        treemap.setFocus();
        QTest::keyClick(&treemap, Qt::Key_Right); // nothing selected: the largest entry
        MapState& state = map.window->state();
        QCOMPARE(state.selection(), nodeAt(*tree, {"Videos"}));
        QTest::keyClick(&treemap, Qt::Key_Return);
        // Return on a folder moves the focus into it; the tree on the side follows and lists just
        // the two files in Videos.
        QCOMPARE(state.focus().index(), nodeAt(*tree, {"Videos"}));
        QCOMPARE(map.window->tree().model()->rowCount(), 2);
        QTest::keyClick(&treemap, Qt::Key_Right);
        const std::uint32_t film = nodeAt(*tree, {"Videos", "film.mkv"});
        QCOMPARE(state.selection(), film);
        QTest::keyClick(&treemap, Qt::Key_Return); // a file opens, if it is still there
        // The fixture's paths are made up, so film.mkv is not on the disk: nothing is opened and
        // the user gets one report instead.
        QCOMPARE(map.opened.size(), 0);
        QCOMPARE(map.reports.size(), 1);
        QVERIFY(map.reports.first().contains("no longer there"));
        QTest::keyClick(&treemap, Qt::Key_Backspace);
        // Backspace goes one folder up, here from Videos to the root, and selects the folder that
        // was left, so that Return would lead straight back in.
        QCOMPARE(state.focus().index(), tree->root().index());
        QCOMPARE(state.selection(), nodeAt(*tree, {"Videos"})); // where we came from
    }

    void arrowsMoveToTheNeighbour_data()
    {
        // The key is passed as an int because that needs no meta-type of its own; the test casts
        // it back to Qt::Key.
        QTest::addColumn<int>("key");
        QTest::newRow("right") << int(Qt::Key_Right);
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("left") << int(Qt::Key_Left);
        QTest::newRow("up") << int(Qt::Key_Up);
    }

    // Tests a rule rather than fixed targets: whatever the arrow selects must lie on that side of
    // the start. The layout may thus change its arrangement of tiles without breaking the test.
    // The folder empty has no bytes and is left out as a start.
    void arrowsMoveToTheNeighbour()
    {
        QFETCH(int, key);
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        TreemapView& treemap = laidOut(map, tree);
        MapState& state = map.window->state();
        // tileOf() gives a position in tiles(), so it is looked up anew at each call.
        const auto rectOf = [&](std::uint32_t node) {
            return treemap.tiles()[std::size_t(treemap.tileOf(node))].rect;
        };
        // From each top-level tile: the next one lies that way, or there is none.
        for (const char* name : {"Videos", "Music", "notes.txt"}) {
            const std::uint32_t from = nodeAt(*tree, {name});
            state.select(from);
            QTest::keyClick(&treemap, Qt::Key(key));
            const std::uint32_t to = *state.selection();
            // Even where the tile of an inner file such as film.mkv lies nearer, the arrow has to
            // stay among the entries of the same folder.
            QCOMPARE(state.index().parentOf(to), tree->root().index()); // a sibling
            const QRectF a = rectOf(from), b = rectOf(to);
            // At the edge of the map there is no neighbour and the selection stays where it was,
            // which is a right answer too.
            if (to == from)
                continue;
            // Compares the facing edges of the two tiles. Half a pixel of overlap is allowed,
            // since tile edges are fractions: with a.right() at 400.3, a b.left() of 400.0 still
            // counts as being to the right.
            const bool ahead = key == Qt::Key_Right  ? b.left() >= a.right() - 0.5
                               : key == Qt::Key_Left ? b.right() <= a.left() + 0.5
                               : key == Qt::Key_Down ? b.top() >= a.bottom() - 0.5
                                                     : b.bottom() <= a.top() + 0.5;
            QVERIFY2(ahead, name);
        }
    }

    void listAndMapShareTheSelection()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        MapTreeView& list = map.window->tree();
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("Videos"));
        // Row 1 is Music, as the tree starts out with the largest entry first. Selecting through
        // the selection model takes the same path as a click in the view.
        list.selectionModel()->select(list.model()->index(1, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
        QCOMPARE(map.window->state().selection(), nodeAt(*tree, {"Music"}));
        // Now the other way round: the state changes and the view has to follow.
        map.window->state().select(nodeAt(*tree, {"notes.txt"}));
        QCOMPARE(list.selectionModel()->selectedRows().first().data().toString(),
                 QStringLiteral("notes.txt"));
        QVERIFY(map.window->statusText().contains("/home/alex/notes.txt"));
        // 300 of 9400 bytes is 3.19 %, shown with one decimal.
        QVERIFY(map.window->statusText().contains("3.2 % of all"));
    }

    // The names mix upper and lower case on purpose. Compared byte by byte, Music would come first
    // and notes.txt last; the rows expect empty and Videos, so case must not count.
    void listSortsByEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("name up") << 0 << int(Qt::AscendingOrder) << "empty";
        QTest::newRow("name down") << 0 << int(Qt::DescendingOrder) << "Videos";
        QTest::newRow("size up") << 1 << int(Qt::AscendingOrder) << "empty";
        QTest::newRow("share down") << 2 << int(Qt::DescendingOrder) << "Videos";
        // Videos and Music both hold two items, so this row also fixes which of the two wins a
        // tie.
        QTest::newRow("items down") << 3 << int(Qt::DescendingOrder) << "Videos";
        QTest::newRow("modified down") << 4 << int(Qt::DescendingOrder) << "Music";
        // The folder empty has no date, and an unknown date sorts before the known ones.
        QTest::newRow("modified up") << 4 << int(Qt::AscendingOrder) << "empty";
    }

    void listSortsByEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, first);
        MapFixture map;
        map.show(buildFixtureTree(home()), "/home/alex");
        MapTreeView& list = map.window->tree();
        list.sortByColumn(column, Qt::SortOrder(order));
        QCOMPARE(list.model()->index(0, 0).data().toString(), first);
    }

    void treeModelIsSoundAndNests()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        MapTreeModel& model = map.window->tree().treeModel();
        // The tester listens to the model's signals and checks its indexes and parents after every
        // change. It must exist before setFocus() below, or that reset would go unchecked.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex videos = model.indexOf(nodeAt(*tree, {"Videos"}));
        QCOMPARE(model.rowCount(videos), 2);
        const QModelIndex film = model.indexOf(nodeAt(*tree, {"Videos", "film.mkv"}));
        QCOMPARE(film.parent(), videos);
        QCOMPARE(film.data().toString(), QStringLiteral("film.mkv"));
        QVERIFY(!film.data(Qt::DecorationRole).value<QIcon>().isNull());
        // A file answers with no rows, so the view offers nothing to expand.
        QCOMPARE(model.rowCount(film), 0);
        // Rows are taken from film.row() and videos.row(), so these checks do not depend on the
        // order in which the model keeps siblings.
        QCOMPARE(model.index(film.row(), 3, videos).data().toString(), QString()); // a file
        QCOMPARE(model.index(videos.row(), 3).data().toString(), QStringLiteral("2"));
        // 6000 of the 7500 bytes in Videos; column 2 measures against the parent folder, not
        // against the whole scan.
        QCOMPARE(model.index(film.row(), 2, videos).data().toDouble(), 0.8); // of its folder
        QCOMPARE(model.index(film.row(), 4, videos).data().toString(), "2024-01-01");
        map.window->state().setFocus(nodeAt(*tree, {"Music"})); // a reset under the tester
        QCOMPARE(model.rowCount(), 2);
        // Nodes outside the focused folder have no index, so callers must be ready for an invalid
        // one.
        QVERIFY(!model.indexOf(nodeAt(*tree, {"Videos"})).isValid()); // not below the focus
    }

    void severalEntriesAreSelectedBothWays()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        TreemapView& treemap = laidOut(map, tree);
        MapState& state = map.window->state();
        MapTreeView& view = map.window->tree();
        const std::uint32_t music = nodeAt(*tree, {"Music"});
        const std::uint32_t notes = nodeAt(*tree, {"notes.txt"});
        const std::uint32_t flac = nodeAt(*tree, {"Music", "b.flac"});
        // Rows chosen in the tree are the state's selection.
        QItemSelection rows;
        // viewIndexOf() gives indexes of the sorted model the view shows. Indexes from treeModel()
        // belong to another model and could not be used with this selection model.
        for (const std::uint32_t node : {music, notes})
            rows.select(view.viewIndexOf(node), view.viewIndexOf(node));
        view.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
        // selectedNodes() comes in ascending node order, whatever the order of selecting; min and
        // max keep the test free of how the builder numbers the nodes.
        QCOMPARE(state.selectedNodes(),
                 (std::vector<std::uint32_t>{std::min(music, notes), std::max(music, notes)}));
        // 1600 bytes in Music plus 300 in notes.txt; a KB is 1000 bytes here.
        QVERIFY(map.window->statusText().contains("2 items selected, 1.90 KB"));
        // Ctrl+click on a tile adds it; the tree shows it, its folder expanded.
        const QPointF at = treemap.tiles()[std::size_t(treemap.tileOf(flac))].rect.center();
        QTest::mouseClick(&treemap, Qt::LeftButton, Qt::ControlModifier, at.toPoint());
        QCOMPARE(state.selectedNodes().size(), std::size_t(3));
        // With several nodes selected, selection() is the one added last, and the tree makes it
        // the current row.
        QCOMPARE(state.selection(), flac);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 3);
        QVERIFY(view.isExpanded(view.viewIndexOf(music)));
        QCOMPARE(view.selectionModel()->currentIndex(), view.viewIndexOf(flac));
        // ... and Ctrl+click again takes it out; a plain click selects one alone.
        QTest::mouseClick(&treemap, Qt::LeftButton, Qt::ControlModifier, at.toPoint());
        QCOMPARE(state.selectedNodes().size(), std::size_t(2));
        QTest::mouseClick(&treemap, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(state.selectedNodes(), std::vector<std::uint32_t>{flac});
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    }

    // Selecting all rows of a large folder makes one range in each view, not a range a row
    // (which Qt merges one at a time: minutes for tens of thousands of rows).
    void selectingAllIsOneRange()
    {
        std::vector<FixtureEntry> files;
        for (int i = 0; i < 3000; ++i)
            files.push_back(file("f" + std::to_string(i), 10 + i));
        // All sizes differ, from 10 to 3009 bytes, so the order by size has no ties.
        const auto tree = buildFixtureTree(folder("many", std::move(files)));
        MapFixture map;
        laidOut(map, tree);
        MapTreeView& view = map.window->tree();
        view.selectAll();
        QCOMPARE(map.window->state().selectedNodes().size(), std::size_t(3000));
        QCOMPARE(view.selectionModel()->selectedRows().size(), 3000);
        // The one range has to survive the way from the view to the state and back. If the state's
        // answer were applied row by row, 3000 ranges could stand here.
        QCOMPARE(view.selectionModel()->selection().size(), 1);
    }

    // Works on real files, because a refresh reads the disk again. The tree is scanned, two files
    // below a/sub are changed, and the refreshed tree is compared with a fresh scan of everything.
    void refreshesOneFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        for (const char* name : {"a", "a/sub", "b"})
            QVERIFY(QDir(root).mkpath(QString::fromLatin1(name)));
        // The file is closed when the lambda returns, so its bytes are written out before the next
        // scan reads the size.
        const auto write = [&](const char* name, int bytes) {
            QFile file(QDir(root).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        };
        write("a/sub/one", 100);
        write("a/two", 200);
        write("b/three", 300);
        MapFixture map;
        SilentScanObserver observer;
        const std::string rootPath = QFile::encodeName(root).toStdString();
        map.show(scanFolder(rootPath, observer), root);
        MapState& state = map.window->state();
        MapTreeView& view = map.window->tree();
        const std::uint32_t a = nodeAt(*state.tree(), {"a"});
        const std::uint32_t sub = nodeAt(*state.tree(), {"a", "sub"});
        view.expand(view.viewIndexOf(a));
        // refreshFolder() takes no folder, so a/sub is selected first; a is expanded to see
        // whether the rows keep their state.
        state.select(sub);
        write("a/sub/one", 1000);
        write("a/sub/new", 50);
        // Set up before the refresh starts, so that the signal cannot be missed.
        QSignalSpy finished(map.window.get(), &MapWindow::refreshFinished);
        map.window->refreshFolder();
        QVERIFY(map.window->isRefreshing());
        QVERIFY(map.window->statusText().contains("again"));
        QVERIFY(finished.wait(30000));
        // The same as a full rescan; the selection and the expanded rows stay.
        const auto full = scanFolder(rootPath, observer);
        // 1000 + 50 + 200 + 300 = 1550 bytes, so the growth of a/sub has to be added to its
        // parents as well.
        QCOMPARE(state.tree()->root().size(), full->root().size());
        // Uses the node number taken before the refresh: numbers of entries that are still there
        // must stay valid, as the selection and the expanded rows rest on them.
        QCOMPARE(state.item(sub).size(), 1050);
        QCOMPARE(state.selection(), sub);
        QVERIFY(view.isExpanded(view.viewIndexOf(a)));
        QCOMPARE(map.splices.size(), std::size_t(1));
        // The splice reported to the outside carries the very tree the window now shows, so both
        // sides go on from the same one.
        QCOMPARE(map.splices.front().tree, state.tree());
    }

    void panelsListAndShareTheSelection()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        map.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(map.window.get()));
        MapState& state = map.window->state();
        // Largest Files, shown: follows an entry taken out at once.
        map.window->panels().setCurrentWidget(&map.window->largestFiles());
        EntryList& largest = map.window->largestFiles().list();
        // Files only: the five files of home(), largest first, without the folders.
        QCOMPARE(largest.nodes().size(), std::size_t(5));
        QCOMPARE(state.item(largest.nodes().front()).name(), QStringLiteral("film.mkv"));
        const std::uint32_t film = nodeAt(*tree, {"Videos", "film.mkv"});
        // removeEntry() works out the change from the chain of nodes leading to the film, and
        // applyRemoval() puts it into the state. The list must follow without being asked to
        // refresh.
        state.applyRemoval(*removeEntry(*tree, state.index().chainTo(film)));
        QCOMPARE(largest.nodes().size(), std::size_t(4));
        QCOMPARE(state.item(largest.nodes().front()).name(), QStringLiteral("clip.mp4"));
        // Rows chosen there are the state's selection; the CSV has every row.
        largest.view().selectAll();
        QCOMPARE(state.selectedNodes().size(), std::size_t(4));
        const QStringList csv = largest.csv().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The header and four files. CSV lines end in CR LF, and the empty piece after the last
        // one is skipped.
        QCOMPARE(csv.size(), 5);
        QCOMPARE(csv.first(), QStringLiteral("Name,Size,Modified,Path"));
        // The clip has no known date, so its field stays empty rather than showing 1970.
        QCOMPARE(csv[1], QStringLiteral("clip.mp4,1500,,/home/alex/Videos/clip.mp4"));
        // Search: a substring or a glob, below the focus.
        map.window->panels().setCurrentWidget(&map.window->search());
        // Plain text matches anywhere in the name and without regard to case, so FLAC finds a.flac
        // and b.flac.
        map.window->search().search(QStringLiteral("FLAC"));
        QCOMPARE(map.window->search().list().nodes().size(), std::size_t(2));
        // With wildcards the text is a pattern: the question mark stands for one character, and
        // only notes.txt fits.
        map.window->search().search(QStringLiteral("*.t?t"));
        QCOMPARE(map.window->search().list().nodes().size(), std::size_t(1));
    }

    void fileTypesPickOutTheirTiles()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        TreemapView& treemap = laidOut(map, tree);
        map.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(map.window.get()));
        FileTypesPanel& types = map.window->fileTypes();
        map.window->panels().setCurrentWidget(&types);
        types.setByExtension(true);
        // The extension with the most bytes comes first: mkv with 6000 of the 9400.
        QCOMPARE(types.totals().extensions.front().extension, QByteArray("mkv"));
        QCOMPARE(types.totals().bytes, 9400);
        QTreeView& table = types.table();
        // The row is looked up by its text, so the test does not depend on where .flac stands in
        // the table.
        QModelIndex flac;
        for (int row = 0; row < table.model()->rowCount(); ++row)
            if (table.model()->index(row, 0).data().toString() == ".flac")
                flac = table.model()->index(row, 0);
        QVERIFY(flac.isValid());
        QCOMPARE(table.model()->index(flac.row(), 1).data().toString(), QStringLiteral("2"));
        // Making the row current is what chooses the type: the list fills with its two files and
        // the treemap changes its coloring.
        table.setCurrentIndex(flac);
        QCOMPARE(types.list().nodes().size(), std::size_t(2));
        auto* highlight = dynamic_cast<HighlightColoring*>(&treemap.coloring());
        QVERIFY(highlight);
        const FolderItem notes = map.window->state().item(nodeAt(*tree, {"notes.txt"}));
        const FolderItem flacFile = map.window->state().item(nodeAt(*tree, {"Music", "a.flac"}));
        KindColoring kinds;
        // Files of the chosen type keep the colour of their kind, and the others get a dimmed form
        // of theirs. A fresh KindColoring gives the colours to compare with.
        QCOMPARE(highlight->colorOf(flacFile), kinds.colorOf(flacFile));
        QCOMPARE(highlight->colorOf(notes), HighlightColoring::dimmed(kinds.colorOf(notes)));
        // Only while the panel is shown.
        map.window->panels().setCurrentWidget(&map.window->tree());
        // The coloring is asked for again after each change of panel instead of using the earlier
        // pointer, because the treemap then holds another one. Coming back to the panel brings the
        // highlight back with the type still chosen.
        QVERIFY(dynamic_cast<KindColoring*>(&treemap.coloring()));
        map.window->panels().setCurrentWidget(&types);
        QVERIFY(dynamic_cast<HighlightColoring*>(&treemap.coloring()));
    }

    void ageHistogramAndOlderFiles()
    {
        MapFixture map;
        map.show(buildFixtureTree(home()), "/home/alex");
        AgePanel& age = map.window->age();
        // A fixed day, so that the bars and the limit do not move with the calendar; refresh()
        // then counts again from that day.
        age.setToday(QDate(2024, 12, 20));
        age.refresh();
        const AgeHistogram& histogram = age.histogram();
        // Bars run from the newest month to the oldest.
        QCOMPARE(histogram.bars.front().label, QStringLiteral("2024-12"));
        QCOMPARE(histogram.bars.back().label, QStringLiteral("2024-01"));
        // Only files count: the folder Videos is dated 2024-01-11 but adds nothing to January.
        QCOMPARE(histogram.bars.back().bytes, 6000); // film.mkv, 2024-01-01
        QCOMPARE(histogram.unknownFiles, 3u);        // clip.mp4 and the two .flac
        age.setOlderThanMonths(6);                   // before 2024-06-20: film.mkv and notes.txt
        // The three files without a date are not taken for old ones; they stay out of the list.
        QCOMPARE(age.list().nodes().size(), std::size_t(2));
        age.list().selectAll();
        QCOMPARE(map.window->state().selectedNodes().size(), std::size_t(2));
        QVERIFY(map.window->statusText().contains("2 items selected, 6.30 KB"));
    }

    void titleNamesTheFolder()
    {
        MapFixture map;
        QCOMPARE(map.window->windowTitle(), QStringLiteral("Map"));
        map.show(buildFixtureTree(home()), "/home/alex");
        QCOMPARE(map.window->windowTitle(), QStringLiteral("/home/alex — Map"));
    }

    // Two windows, one after the other, share a settings store that outlives both. The inner block
    // destroys the first before the second is made, so what the second shows can only come from
    // the store.
    void remembersItsLayout()
    {
        MemorySettingsStore settings;
        {
            MapFixture map(&settings);
            map.show(buildFixtureTree(home()), "/home/alex");
            // Unlike the starting order, largest first, which would put Videos at the top.
            map.window->tree().sortByColumn(0, Qt::AscendingOrder);
            map.window->resize(700, 450);
            map.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(map.window.get()));
            map.window->hide();
        }
        for (const char* key :
             {"mapWindowGeometry", "mapSplitterState", "mapTreeHeaderState", "mapPanel"})
            QVERIFY2(settings.contains(QString::fromLatin1(key)), key);
        MapFixture again(&settings);
        again.show(buildFixtureTree(home()), "/home/alex");
        // Called before the size is checked, with no window to stand beside.
        again.window->placeBeside(nullptr);
        QCOMPARE(again.window->size(), QSize(700, 450));
        QCOMPARE(again.window->tree().header()->sortIndicatorSection(), 0);
        QCOMPARE(again.window->tree().model()->index(0, 0).data().toString(), "empty");
    }

    // The size before is size minus delta, and the step is judged against it: 149 - 49 = 100 grows
    // by 49 % and is grown, while 150 - 50 = 100 grows by exactly half and is already grownMuch.
    // Shrinking has the same limit. An entry that was empty before has no base for a share and
    // counts as grownMuch.
    void growthScale_data()
    {
        using Level = GrowthColoring::Level;
        // Columns of these enum types need the meta-type declarations at the top of the file.
        QTest::addColumn<EntryChange>("change");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Level>("level");
        QTest::newRow("new") << EntryChange::added << 500LL << 500LL << Level::added;
        QTest::newRow("new and empty") << EntryChange::added << 0LL << 0LL << Level::added;
        QTest::newRow("same size") << EntryChange::unchanged << 0LL << 100LL << Level::unchanged;
        QTest::newRow("grown a little") << EntryChange::grown << 49LL << 149LL << Level::grown;
        QTest::newRow("grown by half") << EntryChange::grown << 50LL << 150LL << Level::grownMuch;
        QTest::newRow("grown from empty") << EntryChange::grown << 10LL << 10LL << Level::grownMuch;
        QTest::newRow("shrunk a little") << EntryChange::shrunk << -49LL << 51LL << Level::shrunk;
        QTest::newRow("shrunk by half")
            << EntryChange::shrunk << -50LL << 50LL << Level::shrunkMuch;
        QTest::newRow("emptied") << EntryChange::shrunk << -100LL << 0LL << Level::shrunkMuch;
    }

    void growthScale()
    {
        QFETCH(EntryChange, change);
        QFETCH(qint64, delta);
        QFETCH(qint64, size);
        QFETCH(GrowthColoring::Level, level);
        QCOMPARE(GrowthColoring::levelOf(change, delta, size), level);
        // Only "unchanged" is neutral; every step has a colour of its own.
        const QColor color = GrowthColoring::colorOf(level);
        QCOMPARE(color.hsvSaturation() == 0, level == GrowthColoring::Level::unchanged);
        // Takes added as the last level of the enum; a level declared after it would not be
        // compared here.
        for (int other = 0; other <= int(GrowthColoring::Level::added); ++other)
            if (other != int(level))
                QVERIFY(GrowthColoring::colorOf(GrowthColoring::Level(other)) != color);
    }

    void comparisonColoursByGrowthAndAddsChange()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        MapTreeView& list = map.window->tree();
        QCOMPARE(list.model()->columnCount(), 5);
        // The current tree goes first and the earlier one second; swapped, growth would show as
        // shrinking.
        map.window->setComparison(TreeComparison::compare(tree, buildFixtureTree(homeBefore())));
        QVERIFY(dynamic_cast<GrowthColoring*>(&map.window->treemap().coloring()));
        const FolderItem music = map.window->state().item(nodeAt(*tree, {"Music"}));
        // Music went from 1000 to 1600 bytes, 60 % more and so past the limit of one half.
        QCOMPARE(map.window->treemap().coloring().colorOf(music),
                 GrowthColoring::colorOf(GrowthColoring::Level::grownMuch));
        QCOMPARE(list.model()->columnCount(), 6);
        QCOMPARE(list.model()->headerData(5, Qt::Horizontal).toString(), "Change");
        list.sortByColumn(5, Qt::DescendingOrder); // Music +600 before the new notes.txt +300
        // The order follows the signed change: +600, +300, 0, -1000. By amount alone Videos would
        // come first.
        const QStringList expected = {"Music", "notes.txt", "empty", "Videos"};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(list.model()->index(row, 0).data().toString(), expected[row]);
        QCOMPARE(list.model()->index(0, 5).data().toString(), "+600 B");
        // The sign is the real minus character U+2212, not the hyphen on the keyboard.
        QCOMPARE(list.model()->index(3, 5).data().toString(), QChar(0x2212) + QString("1.00 KB"));

        map.window->setComparison(nullptr);
        QVERIFY(dynamic_cast<KindColoring*>(&map.window->treemap().coloring()));
        QCOMPARE(list.model()->columnCount(), 5);
        // The column that was sorted by is gone now, so the tree has to fall back to an order it
        // still has.
        QCOMPARE(list.model()->index(0, 0).data().toString(), "Videos"); // by size again
    }

    void tooltipTellsPathSizeAndShares()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        TreemapView& treemap = laidOut(map, tree);
        const QString tip = treemap.toolTipFor(treemap.tileOf(nodeAt(*tree, {"Music", "a.flac"})));
        QVERIFY2(tip.contains("/home/alex/Music/a.flac"), qPrintable(tip));
        QVERIFY(tip.contains("900 B"));
        // 900 of the 1600 bytes in Music is 56.25 %, and of all 9400 it is 9.57 %.
        QVERIFY(tip.contains("56.3 % of its folder"));
        QVERIFY(tip.contains("9.6 % of all"));
    }

    void copyPathGivesTextAndUrl()
    {
        MapFixture map;
        // The byte e9 alone is not valid UTF-8, as in a name from a Latin-1 system. The space
        // after it also ends the hex escape in the string.
        const auto tree = buildFixtureTree(folder("r", {file("caf\xe9 menu", 1)}));
        map.show(tree, "/data/r");
        map.window->state().select(tree->root().child(0).index());
        map.window->actions().copyPath();
        QVERIFY(map.clipboard);
        // The URL keeps the raw byte as %E9, so it still leads to the same file. A detour through
        // QString would have lost it.
        QCOMPARE(map.clipboard->urls().first().toEncoded(),
                 QByteArray("file:///data/r/caf%E9%20menu"));
        // Checked only up to the odd byte, since text has no exact form for it.
        QVERIFY(map.clipboard->text().startsWith("/data/r/caf"));
    }
};

// Makes a main() with the application object that widgets need, which runs the private slots. The
// moc file is included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
