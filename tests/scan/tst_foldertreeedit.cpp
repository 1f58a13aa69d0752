// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"
#include "FolderScanner.h"
#include "FolderTreeEdit.h"
#include "TreeFixture.h"

#include <QTest>
#include <functional>
#include <map>

namespace {

// Tests the edits that derive a new FolderTree from an old one: splicing a rescanned folder in,
// and removing one or several entries. An edit is given a chain of node indices from the root down
// to its target, which pathTo() finds by name, and its result tests false when the chain is
// refused. The splice comparison scans real folders on disk and measures the result against a full
// rescan, while the other tests use the small tree built here. Since an edit may move entries to
// other indices, results are compared by name, size and id.
FixtureEntry sample()
{
    // The sizes expected further down follow from these: z is 5, a is 10 + 20 + 5 = 35, and the
    // root is 35 + 7 + 0 = 42.
    return folder("root", {folder("a", {file("x", 10), file("y", 20), folder("z", {file("w", 5)})}),
                           file("b", 7), folder("c", {})});
}

// Every entry below `item` as "path size day", sorted, so listing order does not count.
QStringList outlineOf(const FolderItem& item, const QString& path = {})
{
    // The item itself is the first line, under the path it was given. The recursion passes the
    // longer path down, so equal names in different folders stay distinct.
    QStringList lines{
        QStringLiteral("%1 %2 %3").arg(path).arg(item.size()).arg(item.modifiedDay())};
    for (const FolderItem& child : item.children())
        lines += outlineOf(child, path + u'/' + child.name());
    // QStringList compares element by element, so without sorting two trees with the same entries
    // in another order would differ. The outermost call sorts the complete list last.
    lines.sort();
    return lines;
}

} // namespace

class TestFolderTreeEdit : public QObject
{
    Q_OBJECT

private slots:
    void splicedEqualsAFullRescan_data()
    {
        QTest::addColumn<QString>("refreshed"); // relative to the root; "" for the root
        // The rows differ in how much of the change they cover: a and the root contain all of it,
        // a/deep a part, and b none.
        QTest::newRow("a folder") << "a";
        QTest::newRow("a deeper folder") << "a/deep";
        QTest::newRow("an unchanged folder") << "b";
        QTest::newRow("the root") << "";
    }

    void splicedEqualsAFullRescan()
    {
        QFETCH(QString, refreshed);
        FixtureTree disk;
        for (const char* name : {"a", "a/deep", "a/gone", "b"})
            disk.folder(name);
        for (const char* name : {"a/one", "a/deep/two", "a/gone/three", "b/four", "five"})
            disk.file(name, 1000);
        SilentScanObserver observer;
        const auto before = scanFolder(disk.root(), observer);
        QVERIFY(before);
        // Changed outside meanwhile, all of it inside a/ (and so inside the root).
        disk.file("a/deep/two", 5000);
        // With two grown from 1000 to 5000, a/deep gains 4000 + 300 = 4300, the growth expected at
        // the root when only a/deep is refreshed. The 1000 lost with a/gone is not in that figure,
        // as that folder lies outside the rescanned part.
        disk.file("a/deep/new", 300);
        QVERIFY(QDir(QString::fromStdString(disk.path("a/gone"))).removeRecursively());
        const std::string folder =
            refreshed.isEmpty() ? disk.root() : disk.path(refreshed.toStdString());
        // A tree of its own, whose root is the refreshed folder. Its indices have nothing to do
        // with those in before, so the chain below is looked up in before.
        const auto fresh = scanFolder(folder, observer);
        QVERIFY(fresh);
        const std::vector<std::uint32_t> chain =
            pathTo(*before, refreshed.split(u'/', Qt::SkipEmptyParts));
        // Taken before the splice, as a snapshot that would reveal any write into the old tree.
        const QStringList untouched = outlineOf(before->root());
        const auto splice = spliceSubtree(*before, chain, *fresh);
        QVERIFY(splice);
        // The copy shares the old tree's storage and never writes into it.
        QCOMPARE(outlineOf(before->root()), untouched);
        // Refreshed again with the same scan (a copy of a copy): the same tree.
        std::vector<std::uint32_t> chainAfter = chain;
        // Only the root's index is replaced. The folders further down the chain are addressed by
        // their old indices again, which works because the splice leaves them in place. When the
        // root itself is refreshed, this is the whole chain.
        chainAfter.front() = splice->newRoot;
        const auto again = spliceSubtree(*splice->tree, chainAfter, *fresh);
        QVERIFY(again);
        QCOMPARE(outlineOf(again->tree->root()), outlineOf(splice->tree->root()));
        const auto after = scanFolder(disk.root(), observer);
        // True when the refreshed folder contains everything that changed on disk; only then can
        // the splice equal a full rescan.
        const bool coversChange = refreshed.isEmpty() || refreshed == "a";
        if (coversChange) // the walk of the rest saw nothing new: equal to a full rescan
            QCOMPARE(outlineOf(splice->tree->root()), outlineOf(after->root()));
        else if (refreshed == "b") // nothing changed there: equal to the old tree
            QCOMPARE(outlineOf(splice->tree->root()), outlineOf(before->root()));
        else // the part refreshed is new, its folders above grew by its change
            QCOMPARE(splice->tree->root().size(), before->root().size() + 4300);
        // What lies outside keeps its index and id; the root moves to stay last.
        const std::uint32_t five = pathTo(*before, {"five"}).back();
        // five sits directly in the root and is outside the refreshed part in all rows but the one
        // for the root, where it is itself replaced and no index is promised.
        if (!refreshed.isEmpty()) {
            QCOMPARE(FolderItem(splice->tree.get(), five).name(), QStringLiteral("five"));
            QCOMPARE(FolderItem(splice->tree.get(), five).id(),
                     FolderItem(before.get(), five).id());
        }
        QCOMPARE(splice->tree->root().index(), splice->newRoot);
        // folder is an index into the old tree and folderAfter() one into the new, so each must be
        // read with its own tree.
        QCOMPARE(FolderItem(splice->tree.get(), splice->folderAfter()).name(),
                 FolderItem(before.get(), splice->folder).name());
    }

    void spliceRefusesWhatDoesNotFit()
    {
        const auto tree = buildFixtureTree(sample());
        const auto fresh = buildFixtureTree(folder("a", {file("x", 1)}));
        QVERIFY(!spliceSubtree(*tree, pathTo(*tree, {"b"}), *fresh)); // a file
        // x lies in a, so a chain that goes straight from the root to x has a gap and must be
        // refused.
        const std::vector<std::uint32_t> notAChain{tree->root().index(),
                                                   pathTo(*tree, {"a", "x"}).back()};
        QVERIFY(!spliceSubtree(*tree, notAChain, *fresh));
        // Here the chain is valid but the fresh tree's root is a file, which cannot take the place
        // of a folder.
        const auto fileRoot = buildFixtureTree(file("x", 1));
        QVERIFY(!spliceSubtree(*tree, pathTo(*tree, {"a"}), *fileRoot));
    }

    // Sizes are what remains of 42 in the root and of the direct parent. Removing x leaves 42 - 10
    // = 32 and 35 - 10 = 25, and z, the last of a's block, fills the gap. For entries directly in
    // the root both columns are the same number.
    void removesAndShrinksAncestors_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<qint64>("rootSize");
        QTest::addColumn<qint64>("parentSize");
        QTest::addColumn<bool>("moves");
        QTest::newRow("first of block, last moves in")
            << QStringList{"a", "x"} << 32LL << 25LL << true;
        QTest::newRow("last of block") << QStringList{"a", "z"} << 37LL << 30LL << false;
        QTest::newRow("folder with children") << QStringList{"a"} << 7LL << 7LL << true;
        // w is the sole child of z, so z drops to 0 while the loss of 5 still reaches the root
        // through a.
        QTest::newRow("deep file") << QStringList{"a", "z", "w"} << 37LL << 0LL << false;
        QTest::newRow("empty folder") << QStringList{"c"} << 42LL << 42LL << false;
    }

    void removesAndShrinksAncestors()
    {
        QFETCH(QStringList, path);
        QFETCH(qint64, rootSize);
        QFETCH(qint64, parentSize);
        QFETCH(bool, moves);
        const auto tree = buildFixtureTree(sample());
        const std::vector<std::uint32_t> chain = pathTo(*tree, path);
        const auto removal = removeEntry(*tree, chain);
        QVERIFY(removal);
        const FolderTree& edited = *removal->tree;
        QCOMPARE(removal->entries.size(), std::size_t(1));
        // The parent is looked up in the edited tree by the index the removal reports, not by one
        // taken from the old chain.
        const std::uint32_t parent = removal->entries.front().parent;
        QCOMPARE(edited.root().size(), rootSize);
        QCOMPARE(FolderItem(&edited, parent).size(), parentSize);
        QCOMPARE(!removal->moves.empty(), moves);
        QCOMPARE(tree->root().size(), 42); // the old tree is untouched

        // Every entry that is still there keeps its name, size (unless above the removed
        // one) and id; the moved one keeps its id's owner name at its new index.
        for (std::uint32_t index = 0; index < tree->nodeCount(); ++index) {
            // Entries on the chain are either removed or have shrunk, so the comparison of
            // unchanged sizes below does not apply to them.
            if (std::find(chain.begin(), chain.end(), index) != chain.end())
                continue;
            const FolderItem before(tree.get(), index);
            // Where the old entry is found in the edited tree: its own index, unless a move
            // carried it elsewhere.
            std::uint32_t now = index;
            bool movedIn = false;
            for (const TreeRemoval::Move& move : removal->moves) {
                if (index == move.from)
                    now = move.to;
                // An index that is the target of a move now holds a different entry, so comparing
                // old and new there would mix up two entries.
                movedIn = movedIn || index == move.to;
            }
            // What lay inside the removed folder has gone with it, although its nodes are still
            // visited by this loop over the old tree.
            if (isBelow(*tree, chain.back(), index) || movedIn)
                continue;
            const FolderItem after(&edited, now);
            QCOMPARE(after.nameBytes(), before.nameBytes());
            QCOMPARE(after.size(), before.size());
            if (now == index)
                QCOMPARE(after.id(), before.id());
        }
        for (const FolderItem& child : FolderItem(&edited, parent).children())
            QVERIFY(child.name() != path.back());
    }

    // Several entries in one edit: nested ones count once, every folder above shrinks by
    // exactly what went, and the names left are the ones that were not named.
    void removesSeveralAtOnce_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<qint64>("rootSize");
        QTest::addColumn<qint64>("removedSize");
        QTest::addColumn<QStringList>("left"); // every name left, depth-first in listing order
        // x and y take 10 + 20 = 30 out of 42 and leave 12; a keeps z with its child.
        QTest::newRow("two in one block")
            << QStringList{"a/x", "a/y"} << 12LL << 30LL << QStringList{"a", "z", "w", "b", "c"};
        QTest::newRow("the whole block")
            << QStringList{"a/x", "a/y", "a/z"} << 7LL << 35LL << QStringList{"a", "b", "c"};
        QTest::newRow("in different folders")
            << QStringList{"a/z/w", "b"} << 30LL << 12LL << QStringList{"a", "x", "y", "z", "c"};
        // Counted naively this would be 35 + 5 + 35 = 75, but a already contains w and is named
        // twice, so 35 is removed. c comes before b because the last of the root's block fills the
        // slot a had.
        QTest::newRow("one inside another counts once")
            << QStringList{"a", "a/z/w", "a"} << 7LL << 35LL << QStringList{"c", "b"};
        // z moves into the slot of x, hence z before y, and must lose its child w in the same
        // edit: 10 + 5 = 15 removed, 27 left.
        QTest::newRow("a folder that moves, and its own child")
            << QStringList{"a/x", "a/z/w"} << 27LL << 15LL << QStringList{"a", "z", "y", "b", "c"};
    }

    void removesSeveralAtOnce()
    {
        QFETCH(QStringList, paths);
        QFETCH(qint64, rootSize);
        QFETCH(qint64, removedSize);
        QFETCH(QStringList, left);
        const auto tree = buildFixtureTree(sample());
        std::vector<std::vector<std::uint32_t>> chains;
        for (const QString& path : paths)
            chains.push_back(pathTo(*tree, path.split(u'/')));
        const auto removal = removeEntries(*tree, chains);
        QVERIFY(removal);
        QCOMPARE(removal->removedSize, removedSize);
        QCOMPARE(removal->tree->root().size(), rootSize);
        QStringList names;
        // A std::function because the lambda calls itself. A name is added before its children are
        // visited, which gives the depth-first order of the left column.
        std::function<void(const FolderItem&)> collect = [&](const FolderItem& item) {
            for (const FolderItem& child : item.children()) {
                names << child.name();
                collect(child);
            }
        };
        collect(removal->tree->root());
        QCOMPARE(names, left);
        // Every folder's size is the sum of its children's.
        std::function<qint64(const FolderItem&)> check = [&](const FolderItem& item) -> qint64 {
            if (!item.isFolder())
                return item.size();
            qint64 sum = 0;
            for (const FolderItem& child : item.children())
                sum += check(child);
            // QCOMPARE returns without a value on failure, which a lambda returning qint64 does
            // not allow, so it gets a void lambda of its own. A mismatch is recorded and the walk
            // goes on.
            [&] { QCOMPARE(item.size(), sum); }();
            return item.size();
        };
        check(removal->tree->root());
    }

    void rejectsWhatIsNoChain()
    {
        const auto tree = buildFixtureTree(sample());
        const std::uint32_t root = tree->root().index();
        // The root has no parent to be taken out of, so a chain that ends there is refused.
        const std::vector<std::uint32_t> justRoot{root};
        QVERIFY(!removeEntry(*tree, justRoot));
        std::vector<std::uint32_t> skipping = pathTo(*tree, {"a", "z", "w"});
        // Drops a from root, a, z, w. What remains claims that z is a child of the root.
        skipping.erase(skipping.begin() + 1);
        QVERIFY(!removeEntry(*tree, skipping));
        // Names the root as its own child, an index that is not in the root's block.
        const std::vector<std::uint32_t> outside{root, root};
        QVERIFY(!removeEntry(*tree, outside));
    }

private:
    // Searches depth-first and returns false for top itself. A folder's children lie side by side
    // from firstChild on, so their indices are computed by adding i; files are turned away before
    // firstChild is read.
    static bool isBelow(const FolderTree& tree, std::uint32_t top, std::uint32_t index)
    {
        const FolderNode& node = tree.node(top);
        if (!node.isFolder())
            return false;
        for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i)
            if (node.firstChild + i == index || isBelow(tree, node.firstChild + i, index))
                return true;
        return false;
    }
};

QTEST_GUILESS_MAIN(TestFolderTreeEdit)
#include "tst_foldertreeedit.moc"
