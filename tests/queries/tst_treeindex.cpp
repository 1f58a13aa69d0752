// SPDX-License-Identifier: GPL-3.0-or-later
// The index a splice carries over equals the one built anew from the spliced tree.
#include "FolderTreeEdit.h"
#include "TreeFixture.h"
#include "TreeIndex.h"

#include <QTest>

namespace {

// Nine entries below the root, with a folder for each kind of refresh: a and the nested z hold
// entries, c has one file to lose, and d is empty.
FixtureEntry before()
{
    return folder("root",
                  {folder("a", {file("x", 10), folder("z", {file("w", 5), folder("v", {})})}),
                   file("b", 7), folder("c", {file("old", 3)}), folder("d", {})});
}

// Seven entries below its root, none named as in before().
FixtureEntry fresh()
{
    return folder("fresh", {file("n1", 1), folder("n2", {file("n3", 2), file("n4", 4)}),
                            folder("n5", {folder("n6", {file("n7", 7)})})});
}

} // namespace

// Refreshes one folder of the tree and compares the index carried through the splice with one
// built from scratch.
class TestTreeIndex : public QObject
{
    Q_OBJECT

private slots:
    void carriedOverEqualsBuiltAnew_data()
    {
        QTest::addColumn<QString>("refreshed"); // relative to the root; "" for the root
        QTest::addColumn<bool>("empty");        // the fresh scan finds the folder empty
        QTest::newRow("a folder") << "a" << false;
        QTest::newRow("a deeper folder") << "a/z" << false;
        QTest::newRow("an empty folder filled") << "d" << false;
        QTest::newRow("a folder emptied") << "c" << true;
        QTest::newRow("the root") << "" << false;
    }

    void carriedOverEqualsBuiltAnew()
    {
        QFETCH(QString, refreshed);
        QFETCH(bool, empty);
        const auto tree = buildFixtureTree(before());
        const auto scanned = buildFixtureTree(empty ? folder("fresh", {}) : fresh());
        TreeIndex old(*tree);
        // The empty string splits into no names, which makes the path end at the root.
        const auto splice = spliceSubtree(
            *tree, pathTo(*tree, refreshed.split(u'/', Qt::SkipEmptyParts)), *scanned);
        QVERIFY(splice);
        // Moves out of old, so nothing may read old after this line.
        const TreeIndex carried(std::move(old), *splice);
        const TreeIndex anew(*splice->tree);
        // Every entry reachable from the root has the same folder and count below.
        std::vector<std::uint32_t> pending{splice->tree->root().index()};
        std::size_t reached = 0;
        while (!pending.empty()) {
            const std::uint32_t node = pending.back();
            pending.pop_back();
            ++reached;
            QCOMPARE(carried.parentOf(node), anew.parentOf(node));
            QCOMPARE(carried.entriesBelow(node), anew.entriesBelow(node));
            for (const FolderItem& child : FolderItem(splice->tree.get(), node).children())
                pending.push_back(child.index());
        }
        // entriesBelow() leaves out the entry itself, hence the 1. Counting by walking also
        // catches a mistake that both indexes share. Filling d gives 9 + 7 = 16 entries below the
        // root, so 17 are reached.
        QCOMPARE(reached, std::size_t(carried.entriesBelow(splice->newRoot)) + 1);
    }
};

QTEST_GUILESS_MAIN(TestTreeIndex)
#include "tst_treeindex.moc"
