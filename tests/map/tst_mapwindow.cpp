// SPDX-License-Identifier: GPL-3.0-or-later
#include "GrowthColoring.h"
#include "KindColoring.h"
#include "MapFixture.h"
#include "MapListModel.h"
#include "MapListView.h"
#include "MapState.h"
#include "TreemapView.h"

#include <QSortFilterProxyModel>
#include <QTest>

Q_DECLARE_METATYPE(EntryChange)
Q_DECLARE_METATYPE(GrowthColoring::Level)

namespace {

FixtureEntry home()
{
    return folder("alex", {folder("Videos", {file("film.mkv", 6000), file("clip.mp4", 1500)}),
                           folder("Music", {file("a.flac", 900), file("b.flac", 700)}),
                           file("notes.txt", 300), folder("empty", {})});
}

// home() as an earlier scan saw it: a longer clip, a smaller a.flac, no notes.txt.
FixtureEntry homeBefore()
{
    return folder("alex", {folder("Videos", {file("film.mkv", 6000), file("clip.mp4", 2500)}),
                           folder("Music", {file("a.flac", 300), file("b.flac", 700)}),
                           folder("empty", {})});
}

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
        QVERIFY(!map.window->showsResult());
        QCOMPARE(map.window->statusText(), QStringLiteral("No scan result yet"));
        map.show(buildFixtureTree(home()), "/home/alex");
        QVERIFY(map.window->showsResult());
        QVERIFY(map.window->statusText().contains("9 entries in the result"));
        QVERIFY(!map.window->statusText().contains("Scan stopped"));
        QCOMPARE(map.window->list().model()->rowCount(), 4);
        // What a stopped scan found says so.
        map.show(buildFixtureTree(home()), "/home/alex", ScanController::Origin::StoppedWalk);
        QVERIFY2(map.window->statusText().endsWith(
                     "Scan stopped: folders it had not reached are missing from the result"),
                 qPrintable(map.window->statusText()));
        map.scans.setFolder(nullptr);
        QVERIFY(!map.window->showsResult());
    }

    // Folders that could not be read are counted in the status line and named in its tip.
    void countsUnreadableFolders()
    {
        MapFixture map;
        FolderTreeBuilder builder;
        FolderNode root = builder.makeNode("srv", true);
        builder.setChildren(root, 0, 0, 0);
        builder.addUnreadableFolder("a/locked");
        builder.addUnreadableFolder("b");
        map.show(builder.finish(root), "/srv");
        QCOMPARE(map.window->unreadableText(false), QStringLiteral("2 folders could not be read"));
        QCOMPARE(map.window->unreadableText(true), QStringLiteral("a/locked\nb"));
        map.show(buildFixtureTree(home()), "/home/alex");
        QCOMPARE(map.window->unreadableText(false), QString());
    }

    void keepsThePathTheResultWasScannedAt()
    {
        // The selected folder is shared by every window: another may pick another folder
        // while this one's scan runs.
        MapFixture map;
        map.scanResult = buildFixtureTree(home());
        map.scans.startScan(QUrl::fromLocalFile(QStringLiteral("/home/alex")));
        map.appData.setSelectedDirectory(QUrl::fromLocalFile(QStringLiteral("/srv/other")));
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
        QVERIFY(QTest::qWaitForWindowExposed(map.window.get()));
        TreemapView& treemap = map.window->treemap();
        treemap.setFocus();
        QTest::keyClick(&treemap, Qt::Key_Right); // nothing selected: the largest entry
        MapState& state = map.window->state();
        QCOMPARE(state.selection(), nodeAt(*tree, {"Videos"}));
        QTest::keyClick(&treemap, Qt::Key_Return);
        QCOMPARE(state.focus().index(), nodeAt(*tree, {"Videos"}));
        QCOMPARE(map.window->list().model()->rowCount(), 2);
        QTest::keyClick(&treemap, Qt::Key_Right);
        const std::uint32_t film = nodeAt(*tree, {"Videos", "film.mkv"});
        QCOMPARE(state.selection(), film);
        QTest::keyClick(&treemap, Qt::Key_Return); // a file opens, if it is still there
        QCOMPARE(map.opened.size(), 0);
        QCOMPARE(map.reports.size(), 1);
        QVERIFY(map.reports.first().contains("no longer there"));
        QTest::keyClick(&treemap, Qt::Key_Backspace);
        QCOMPARE(state.focus().index(), tree->root().index());
        QCOMPARE(state.selection(), nodeAt(*tree, {"Videos"})); // where we came from
    }

    void arrowsMoveToTheNeighbour_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("right") << int(Qt::Key_Right);
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("left") << int(Qt::Key_Left);
        QTest::newRow("up") << int(Qt::Key_Up);
    }

    void arrowsMoveToTheNeighbour()
    {
        QFETCH(int, key);
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        TreemapView& treemap = laidOut(map, tree);
        MapState& state = map.window->state();
        const auto rectOf = [&](std::uint32_t node) {
            return treemap.tiles()[std::size_t(treemap.tileOf(node))].rect;
        };
        // From each top-level tile: the next one lies that way, or there is none.
        for (const char* name : {"Videos", "Music", "notes.txt"}) {
            const std::uint32_t from = nodeAt(*tree, {name});
            state.select(from);
            QTest::keyClick(&treemap, Qt::Key(key));
            const std::uint32_t to = *state.selection();
            QCOMPARE(state.index().parentOf(to), tree->root().index()); // a sibling
            const QRectF a = rectOf(from), b = rectOf(to);
            if (to == from)
                continue;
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
        MapListView& list = map.window->list();
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("Videos"));
        list.selectionModel()->select(list.model()->index(1, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
        QCOMPARE(map.window->state().selection(), nodeAt(*tree, {"Music"}));
        map.window->state().select(nodeAt(*tree, {"notes.txt"}));
        QCOMPARE(list.selectionModel()->selectedRows().first().data().toString(),
                 QStringLiteral("notes.txt"));
        QVERIFY(map.window->statusText().contains("/home/alex/notes.txt"));
        QVERIFY(map.window->statusText().contains("3.2 % of all"));
    }

    void listSortsByEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("name up") << 0 << int(Qt::AscendingOrder) << "empty";
        QTest::newRow("name down") << 0 << int(Qt::DescendingOrder) << "Videos";
        QTest::newRow("size up") << 1 << int(Qt::AscendingOrder) << "empty";
        QTest::newRow("share down") << 2 << int(Qt::DescendingOrder) << "Videos";
        QTest::newRow("entries down") << 3 << int(Qt::DescendingOrder) << "Videos";
    }

    void listSortsByEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, first);
        MapFixture map;
        map.show(buildFixtureTree(home()), "/home/alex");
        MapListView& list = map.window->list();
        list.sortByColumn(column, Qt::SortOrder(order));
        QCOMPARE(list.model()->index(0, 0).data().toString(), first);
    }

    void growthScale_data()
    {
        using Level = GrowthColoring::Level;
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
        for (int other = 0; other <= int(GrowthColoring::Level::added); ++other)
            if (other != int(level))
                QVERIFY(GrowthColoring::colorOf(GrowthColoring::Level(other)) != color);
    }

    void comparisonColoursByGrowthAndAddsChange()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(home());
        map.show(tree, "/home/alex");
        MapListView& list = map.window->list();
        QCOMPARE(list.model()->columnCount(), 4);
        map.window->setComparison(TreeComparison::compare(tree, buildFixtureTree(homeBefore())));
        QVERIFY(dynamic_cast<GrowthColoring*>(&map.window->treemap().coloring()));
        const FolderItem music = map.window->state().item(nodeAt(*tree, {"Music"}));
        QCOMPARE(map.window->treemap().coloring().colorOf(music),
                 GrowthColoring::colorOf(GrowthColoring::Level::grownMuch));
        QCOMPARE(list.model()->columnCount(), 5);
        QCOMPARE(list.model()->headerData(4, Qt::Horizontal).toString(), "Change");
        list.sortByColumn(4, Qt::DescendingOrder); // Music +600 before the new notes.txt +300
        const QStringList expected = {"Music", "notes.txt", "empty", "Videos"};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(list.model()->index(row, 0).data().toString(), expected[row]);
        QCOMPARE(list.model()->index(0, 4).data().toString(), "+600 B");
        QCOMPARE(list.model()->index(3, 4).data().toString(), QChar(0x2212) + QString("1.00 KB"));

        map.window->setComparison(nullptr);
        QVERIFY(dynamic_cast<KindColoring*>(&map.window->treemap().coloring()));
        QCOMPARE(list.model()->columnCount(), 4);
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
        QVERIFY(tip.contains("56.3 % of its folder"));
        QVERIFY(tip.contains("9.6 % of all"));
    }

    void copyPathGivesTextAndUrl()
    {
        MapFixture map;
        const auto tree = buildFixtureTree(folder("r", {file("caf\xe9 menu", 1)}));
        map.show(tree, "/data/r");
        map.window->state().select(tree->root().child(0).index());
        map.window->actions().copyPath();
        QVERIFY(map.clipboard);
        QCOMPARE(map.clipboard->urls().first().toEncoded(),
                 QByteArray("file:///data/r/caf%E9%20menu"));
        QVERIFY(map.clipboard->text().startsWith("/data/r/caf"));
    }
};

QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
