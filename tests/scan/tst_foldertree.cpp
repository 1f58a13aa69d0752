// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTree.h"
#include "FolderTreeEdit.h"

#include <QTest>
#include <limits>
#include <string>

namespace {

// Builds a small tree with FolderTreeBuilder and checks that the figures put in can be read back
// unchanged. sample() makes the tree from one data row and verify() reads it through the public
// accessors. keepsEveryFigure() runs verify() twice, on the built tree and on the copy that
// removeEntry() returns, so storing and copying are held to the same values. A second test works
// on a bare FolderNode and checks the range of its size and that its neighbouring fields survive.
constexpr qint64 kGiB = qint64(1) << 30;
constexpr std::uint64_t kDevice = 99;
const std::string kLongName(200, 'd'); // its length takes two bytes

// root { folder(kLongName, own figures, other device) { f }, g }; g is the last node
// before the root, so removing it moves nothing.
std::shared_ptr<const FolderTree> sample(bool diskUsage, EntryFigures figures, bool hardLinked)
{
    FolderTreeBuilder builder;
    // Decides which of the two figures size() reports: verify() expects the disk figure when this
    // is true and the apparent one otherwise.
    builder.setCountsDiskUsage(diskUsage);
    const HardLink link{7, 42, 2};
    FolderNode top[2];
    top[0] = builder.makeFolder(kLongName, {4096, 8192}, kDevice);
    const FolderNode file =
        builder.makeFile("f", figures, hardLinked ? &link : nullptr, false, false);
    // Done before top is appended below, because top is a local array and the builder has to store
    // the folder with its children already set. The size passed is that of f alone; the folder's
    // own 4096 and 8192 are read back separately through ownFigures().
    builder.setChildren(top[0], builder.appendBlock(&file, 1), 1, file.size());
    top[1] = builder.makeFile("g", {1, 4096}, nullptr, false, false);
    FolderNode root = builder.makeNode("root", true);
    builder.setChildren(root, builder.appendBlock(top, 2), 2, top[0].size() + top[1].size());
    return builder.finish(root);
}

} // namespace

// What the compact nodes and their extras hold must come back exactly, including figures
// that do not fit the node itself, and a removal must copy all of it.
class TestFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryFigure_data()
    {
        QTest::addColumn<bool>("diskUsage");
        QTest::addColumn<qint64>("apparent");
        QTest::addColumn<qint64>("disk");
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("small file") << false << 1234LL << 4096LL << false;
        QTest::newRow("small file, disk usage") << true << 1234LL << 4096LL << false;
        // 5 GiB is 5368709120, above the 4294967296 that 32 bits can count. The counted size is 0
        // here, so the length has to survive apart from it.
        QTest::newRow("length beyond 4 GiB, disk usage") << true << 5 * kGiB << 0LL << false;
        QTest::newRow("allocated beyond 2 TiB") << false << 3072 * kGiB << 3072 * kGiB << false;
        // 1000 is a multiple of neither 512 nor 4096, so rounding to such blocks would show up as
        // a wrong disk figure.
        QTest::newRow("allocated in no whole units") << false << 100LL << 1000LL << false;
        QTest::newRow("hard-linked, length beyond 4 GiB") << true << 5 * kGiB << 8192LL << true;
        QTest::newRow("hard-linked, small") << false << 10LL << 4096LL << true;
    }

    void keepsEveryFigure()
    {
        QFETCH(bool, diskUsage);
        QFETCH(qint64, apparent);
        QFETCH(qint64, disk);
        QFETCH(bool, hardLinked);
        const auto tree = sample(diskUsage, {apparent, disk}, hardLinked);
        verify(*tree, diskUsage ? disk : apparent, apparent, disk, hardLinked);

        // A chain of indices from the root down to the entry to remove. Child 1 is g, so f and its
        // folder stay and can be verified again in the copy.
        const std::uint32_t path[] = {tree->root().index(), tree->root().child(1).index()};
        const auto removal = removeEntry(*tree, path);
        QVERIFY(removal);
        QCOMPARE(removal->tree->root().childCount(), 1u);
        verify(*removal->tree, diskUsage ? disk : apparent, apparent, disk, hardLinked);
    }

    void clampsSizesToTheNodesRange()
    {
        FolderNode node;
        // Flags and name offset are set before any size, the offset to its highest value, so that
        // a size write spilling into them is caught by the last two comparisons.
        node.setFlags(FolderNode::kFolder | FolderNode::kOtherInExtras);
        node.setNameOffset(FolderNode::kNameOffsetEnd - 1);
        node.setSize(std::numeric_limits<std::int64_t>::max());
        QCOMPARE(node.size(), FolderNode::kMaxSize);
        node.setSize(-5);
        QCOMPARE(node.size(), 0);
        // One below the limit must pass unchanged, which shows that clamping starts at the limit
        // itself and not earlier.
        node.setSize(FolderNode::kMaxSize - 1);
        QCOMPARE(node.size(), FolderNode::kMaxSize - 1);
        QCOMPARE(node.flags(), FolderNode::kFolder | FolderNode::kOtherInExtras);
        QCOMPARE(node.nameOffset(), FolderNode::kNameOffsetEnd - 1);
    }

private:
    // Finds folder and file by position from the root instead of by remembered indices, so it fits
    // the original and the edited tree alike. A failing QCOMPARE returns from this helper only;
    // the calling test carries on.
    static void verify(const FolderTree& tree, qint64 counted, qint64 apparent, qint64 disk,
                       bool hardLinked)
    {
        const FolderItem folder = tree.root().child(0);
        const FolderNode& folderNode = tree.node(folder.index());
        QCOMPARE(folder.nameBytes(), kLongName);
        QCOMPARE(folder.childCount(), 1u);
        QCOMPARE(tree.ownFigures(folderNode).apparent, 4096);
        QCOMPARE(tree.ownFigures(folderNode).disk, 8192);
        QCOMPARE(tree.otherDevice(folderNode), std::optional(kDevice));

        const FolderNode& file = tree.node(folder.child(0).index());
        QCOMPARE(tree.name(file), "f");
        QCOMPARE(file.size(), counted);
        QCOMPARE(tree.childCount(file), 0u);
        QCOMPARE(tree.ownFigures(file).apparent, apparent);
        QCOMPARE(tree.ownFigures(file).disk, disk);
        // Comes before the inode check because a missing link fails here and returns, so the empty
        // optional is not dereferenced below.
        QCOMPARE(tree.hardLink(file).has_value(), hardLinked);
        if (hardLinked)
            QCOMPARE(tree.hardLink(file)->inode, 42u);
    }
};

QTEST_GUILESS_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
