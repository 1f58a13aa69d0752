// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"
#include "FolderItemModel.h"
#include "FolderScanner.h"
#include "FolderTreeEdit.h"
#include "FolderView.h"
#include "ModelSearch.h"
#include "TreeFixture.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <unistd.h>

namespace {

// root [40]
//   beta/ [30]  (gamma [10], alpha [20])
//   Zeta [5]
//   empty/ [0]
//   alpha [5]
std::shared_ptr<const FolderTree> sampleTree()
{
    // The capital Z sets case-sensitive order apart from case-blind order, two entries tie at 5
    // bytes, and the name alpha occurs at two levels, so a lookup has to start from the right
    // parent.
    return buildFixtureTree(
        folder("root", {
                           folder("beta", {file("gamma", 10), file("alpha", 20)}),
                           file("Zeta", 5),
                           folder("empty", {}),
                           file("alpha", 5),
                       }));
}

// Reads the rows through the model as a view would, so the names come in the current sort order
// and not in the order of the fixture.
QStringList childNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

} // namespace

// Checks the model both alone and behind a FolderView, on small trees built in memory and one real
// folder with a hard link. A test sets the tree, changes the order or removes entries, then reads
// rows and roles back. Plain indexes are looked up again after such a change, while persistent
// ones are kept on purpose to see whether the model moves them.
class TestFolderItemModel : public QObject
{
    Q_OBJECT

private slots:
    void passesModelTesterThroughOrderChanges();
    void showsOneRootRowWithoutArrowsForLeaves();
    void listsChildrenInEachOrder_data();
    void listsChildrenInEachOrder();
    void orderChangeKeepsIdsAndMovesPersistentIndexes();
    void orderChangeKeepsExpandedFoldersExpanded();
    void reportsDepthForAlternatingBackdrops();
    void newTreeStartsCollapsed();
    void marksLaterNamesOfAHardLinkedFile();
    void removalKeepsExpandedRowsAndShowsNewSizes_data();
    void removalKeepsExpandedRowsAndShowsNewSizes();
};

void TestFolderItemModel::passesModelTesterThroughOrderChanges()
{
    AppData appData;
    FolderItemModel model(appData);
    // Attached before the tree is set, so that loading, each reordering and the final clearing are
    // all watched. Broken model rules are reported as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTree(sampleTree());
    const QModelIndex root = model.index(0, 0);
    const QPersistentModelIndex beta = childNamed(model, root, "beta");
    QVERIFY(beta.isValid());
    // Asks for the nested rows too, so that the order changes below have to deal with two listed
    // levels.
    QCOMPARE(model.rowCount(beta), 2);
    for (SortOrder order : allSortOrders)
        appData.setSortOrder(order);
    // No tree means no rows at all, not an empty root row.
    model.setTree(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

// The root appears as a row of its own, with the sum 30 + 5 + 0 + 5 = 40 as its size.
void TestFolderItemModel::showsOneRootRowWithoutArrowsForLeaves()
{
    AppData appData;
    FolderItemModel model(appData);
    model.setTree(sampleTree());
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("root"));
    QCOMPARE(root.data(FolderItemModel::SizeRole).toLongLong(), 40);
    QVERIFY(model.hasChildren(root));
    QVERIFY(model.hasChildren(childNamed(model, root, "beta")));
    // A file and an empty folder must not offer an arrow that reveals nothing.
    QVERIFY(!model.hasChildren(childNamed(model, root, "Zeta")));
    QVERIFY(!model.hasChildren(childNamed(model, root, "empty")));
    QVERIFY(childNamed(model, root, "empty").data(FolderItemModel::IsFolderRole).toBool());
    // The root row cannot be selected.
    QCOMPARE(model.flags(root) & Qt::ItemIsSelectable, Qt::NoItemFlags);
}

// Names compare by character code: "Zeta" comes first in ascending order because capitals precede
// small letters.
void TestFolderItemModel::listsChildrenInEachOrder_data()
{
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // Ties (Zeta and alpha, both 5 bytes) keep listing order in both size directions.
    QTest::newRow("nameAsc") << SortOrder::nameAsc << QStringList{"Zeta", "alpha", "beta", "empty"};
    QTest::newRow("nameDesc") << SortOrder::nameDesc
                              << QStringList{"empty", "beta", "alpha", "Zeta"};
    QTest::newRow("sizeAsc") << SortOrder::sizeAsc << QStringList{"empty", "Zeta", "alpha", "beta"};
    QTest::newRow("sizeDesc") << SortOrder::sizeDesc
                              << QStringList{"beta", "Zeta", "alpha", "empty"};
}

void TestFolderItemModel::listsChildrenInEachOrder()
{
    QFETCH(SortOrder, order);
    QFETCH(QStringList, expected);
    AppData appData;
    FolderItemModel model(appData);
    model.setTree(sampleTree());
    // Listed first in another order, then re-listed: the change must reach built lists.
    QVERIFY(model.rowCount(model.index(0, 0)) == 4);
    // The detour makes the next call a real change for each row. Without it, asking for nameAsc
    // could match the order already in force and test nothing.
    appData.setSortOrder(order == SortOrder::nameAsc ? SortOrder::sizeAsc : SortOrder::nameAsc);
    appData.setSortOrder(order);
    QCOMPARE(childNames(model, model.index(0, 0)), expected);
}

// Views hold on to persistent indexes, so a reordering must carry them to the new rows with their
// identity and parent intact.
void TestFolderItemModel::orderChangeKeepsIdsAndMovesPersistentIndexes()
{
    AppData appData;
    FolderItemModel model(appData);
    model.setTree(sampleTree());
    const QModelIndex root = model.index(0, 0);
    const QPersistentModelIndex beta = childNamed(model, root, "beta");
    const QString betaId = beta.data(FolderItemModel::IdRole).toString();
    const QPersistentModelIndex gamma = childNamed(model, beta, "gamma");
    // By name the root lists Zeta, alpha, beta, empty, which puts beta in row 2; by size its 30
    // bytes bring it to row 0.
    QCOMPARE(beta.row(), 2);
    QCOMPARE(gamma.row(), 1);

    appData.setSortOrder(SortOrder::sizeDesc);
    QCOMPARE(beta.row(), 0);
    QCOMPARE(beta.data().toString(), QStringLiteral("beta"));
    QCOMPARE(beta.data(FolderItemModel::IdRole).toString(), betaId);
    QCOMPARE(gamma.row(), 1); // 20 before 10
    QCOMPARE(childNames(model, beta), (QStringList{"alpha", "gamma"}));
    QCOMPARE(gamma.parent(), QModelIndex(beta));
    QCOMPARE(model.itemAt(root).children().front().name(), QStringLiteral("beta"));
}

// The sizes are a 13, b 50 and c 7, so the change to largest first moves a from row 0 to row 1,
// and deep, inside a, from row 1 to row 0.
void TestFolderItemModel::orderChangeKeepsExpandedFoldersExpanded()
{
    AppData appData;
    FolderView view(appData);
    view.setTree(buildFixtureTree(
        folder("root", {
                           folder("a", {file("a1", 2), folder("deep", {file("d", 11)})}),
                           folder("b", {file("b1", 50)}),
                           folder("c", {file("c1", 7)}),
                       })));
    FolderItemModel& model = view.folderModel();
    const QModelIndex root = model.index(0, 0);
    view.expand(root);
    const QModelIndex a = childNamed(model, root, "a");
    view.expand(a);
    view.expand(childNamed(model, a, "deep"));

    appData.setSortOrder(SortOrder::sizeDesc);
    QCOMPARE(childNames(model, root), (QStringList{"b", "a", "c"}));
    QCOMPARE(childNames(model, childNamed(model, root, "a")), (QStringList{"deep", "a1"}));
    // Looked up again because a plain index is not kept up to date when rows move.
    const QModelIndex movedA = childNamed(model, root, "a");
    QVERIFY(view.isExpanded(root));
    QVERIFY(view.isExpanded(movedA));
    QVERIFY(view.isExpanded(childNamed(model, movedA, "deep")));
    // Now in row 0, where a was: it would be open if expansion stuck to row numbers instead of
    // entries.
    QVERIFY(!view.isExpanded(childNamed(model, root, "b")));
    QVERIFY(!view.isExpanded(childNamed(model, root, "c")));
}

// Depth counts from the root row at 0 and does not depend on the sort order, so any child of beta
// serves for level 2.
void TestFolderItemModel::reportsDepthForAlternatingBackdrops()
{
    AppData appData;
    FolderItemModel model(appData);
    model.setTree(sampleTree());
    const QModelIndex root = model.index(0, 0);
    const QModelIndex beta = childNamed(model, root, "beta");
    QCOMPARE(root.data(FolderItemModel::DepthRole).toInt(), 0);
    QCOMPARE(beta.data(FolderItemModel::DepthRole).toInt(), 1);
    QCOMPARE(model.index(0, 0, beta).data(FolderItemModel::DepthRole).toInt(), 2);
}

void TestFolderItemModel::newTreeStartsCollapsed()
{
    AppData appData;
    FolderView view(appData);
    view.setTree(sampleTree());
    view.expandAll();
    // Equal content in a newly built tree still counts as a new result, so nothing stays open from
    // the old one.
    view.setTree(sampleTree());
    QCOMPARE(view.folderModel().rowCount(), 1);
    QVERIFY(!view.isExpanded(view.folderModel().index(0, 0)));
}

// Entries of a folder lie together in one block, so the rows remove from its start, middle and
// end, and from two blocks at once. The expected lists are in largest-first order.
void TestFolderItemModel::removalKeepsExpandedRowsAndShowsNewSizes_data()
{
    QTest::addColumn<QStringList>("paths"); // each "folder/name" below the root
    QTest::addColumn<QStringList>("rootRows");
    QTest::addColumn<QStringList>("aRows");
    QTest::newRow("first of its block: the expanded sibling moves into its slot")
        << QStringList{"a/a1"} << QStringList{"b", "a", "c"} << QStringList{"deep"};
    QTest::newRow("between siblings")
        << QStringList{"b"} << QStringList{"a", "c"} << QStringList{"deep", "a1"};
    QTest::newRow("last of its block")
        << QStringList{"c"} << QStringList{"b", "a"} << QStringList{"deep", "a1"};
    // Losing the 11 bytes of deep shrinks a from 13 to 2, so it also drops behind c with its 7.
    QTest::newRow("an expanded folder")
        << QStringList{"a/deep"} << QStringList{"b", "c", "a"} << QStringList{"a1"};
    QTest::newRow("several in two folders at once")
        << QStringList{"a/a1", "b"} << QStringList{"a", "c"} << QStringList{"deep"};
    QTest::newRow("a folder and the block's last entry")
        << QStringList{"a/deep", "c"} << QStringList{"b", "a"} << QStringList{"a1"};
}

// Applies a removal to a view with open folders and checks that the surviving rows keep their
// state although node positions, sizes and sort order may all change.
void TestFolderItemModel::removalKeepsExpandedRowsAndShowsNewSizes()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, rootRows);
    QFETCH(QStringList, aRows);
    AppData appData;
    // With order by size, a removal can move the parent among its siblings as well as take rows
    // away.
    appData.setSortOrder(SortOrder::sizeDesc);
    FolderView view(appData);
    const auto tree = buildFixtureTree(
        folder("root", {folder("a", {file("a1", 2), folder("deep", {file("d", 11)})}),
                        folder("b", {file("b1", 50)}), folder("c", {file("c1", 7)})}));
    view.setTree(tree);
    FolderItemModel& model = view.folderModel();
    // Watches the removal itself, where row changes have to be announced in the right order.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.expand(model.index(0, 0));
    view.expand(childNamed(model, model.index(0, 0), "a"));
    view.expand(childNamed(model, childNamed(model, model.index(0, 0), "a"), "deep"));
    // c is left closed as the counterpart: a removal must not open it either.
    view.expand(childNamed(model, model.index(0, 0), "b"));

    // Turns each path into node indices, root first. "a/deep" gives three: the root, a, and deep.
    std::vector<std::vector<std::uint32_t>> chains;
    for (const QString& path : paths) {
        std::vector<std::uint32_t> chain{tree->root().index()};
        for (const QString& name : path.split(u'/'))
            for (const FolderItem& child : FolderItem(tree.get(), chain.back()).children())
                if (child.name() == name) {
                    // The search for the next name then continues among this entry's children.
                    chain.push_back(child.index());
                    break;
                }
        chains.push_back(chain);
    }
    // The chains go in together because their indices refer to the tree before the edit; after one
    // removal the others could point at different nodes.
    const std::optional<TreeRemoval> removal = removeEntries(*tree, chains);
    QVERIFY(removal);
    model.applyRemoval(*removal);
    // The model already shows this very tree, so it must not be reset. A different tree would
    // close the rows, as newTreeStartsCollapsed shows.
    view.setTree(removal->tree); // what the result slot then hands on changes nothing

    const QModelIndex root = model.index(0, 0);
    QCOMPARE(childNames(model, root), rootRows);
    QCOMPARE(root.data(FolderItemModel::SizeRole).toLongLong(), removal->tree->root().size());
    QVERIFY(view.isExpanded(root));
    const QModelIndex a = childNamed(model, root, "a");
    QCOMPARE(childNames(model, a), aRows);
    QVERIFY(view.isExpanded(a));
    // Only survivors can be checked. Reading the child of deep also shows that its own block is
    // still reached after the edit.
    if (aRows.contains("deep")) {
        QVERIFY(view.isExpanded(childNamed(model, a, "deep")));
        QCOMPARE(childNames(model, childNamed(model, a, "deep")), QStringList{"d"});
    }
    if (rootRows.contains("b"))
        QVERIFY(view.isExpanded(childNamed(model, root, "b")));
    if (rootRows.contains("c"))
        QVERIFY(!view.isExpanded(childNamed(model, root, "c")));
}

// Supplies main with a QApplication, which the FolderView tests need.
QTEST_MAIN(TestFolderItemModel)
#include "tst_folderitemmodel.moc"

// With hard links counted once, the name met second is listed at 0 bytes with a mark and a
// tooltip that says why; the first name and an ordinary file carry neither.
void TestFolderItemModel::marksLaterNamesOfAHardLinkedFile()
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    // The temporary stream closes at the end of the statement, so all 3000 bytes are written
    // before the link and the scan.
    std::ofstream(root + "/first") << std::string(3000, 'x');
    std::ofstream(root + "/plain") << "y";
    QCOMPARE(::link((root + "/first").c_str(), (root + "/second").c_str()), 0);
    SilentScanObserver quiet;
    ScanOptions options;
    // Without this option both names would count in full and the root would come to 6001 bytes.
    options.hardLinksOnce = true;
    options.threads = 1;
    AppData appData;
    FolderItemModel model(appData);
    model.setTree(scanFolder(root, quiet, options));
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(model.rowCount(top), 3);
    // The test does not assume which of "first" and "second" the scan meets first, so it counts
    // marks instead of expecting one on a given name.
    int marked = 0;
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model.index(row, 0, top);
        const bool repeated = index.data(FolderItemModel::RepeatedNameRole).toBool();
        marked += repeated ? 1 : 0;
        // The tooltip must be there exactly when the mark is.
        QCOMPARE(index.data(Qt::ToolTipRole).toString().isEmpty(), !repeated);
        if (repeated)
            QCOMPARE(index.data(FolderItemModel::SizeRole).toLongLong(), 0);
        else if (index.data().toString() == "plain")
            QCOMPARE(index.data(FolderItemModel::SizeRole).toLongLong(), 1);
    }
    QCOMPARE(marked, 1);
    // 3000 for the shared content, 1 for "plain" and 0 for the repeated name.
    QCOMPARE(top.data(FolderItemModel::SizeRole).toLongLong(), 3001);
}
