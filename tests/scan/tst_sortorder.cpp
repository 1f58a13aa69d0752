// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortOrder.h"

#include <QTest>

namespace {

using Entries = QList<QPair<QByteArray, qint64>>;

// A root folder holding `entries` as files, in this listing order.
std::shared_ptr<const FolderTree> treeOf(const Entries& entries)
{
    FolderTreeBuilder builder;
    std::vector<FolderNode> nodes;
    std::int64_t total = 0;
    for (const auto& [name, size] : entries) {
        // The length is passed along with the pointer, so the name reaches the builder as raw
        // bytes, including those rows that are not valid UTF-8.
        FolderNode node = builder.makeNode(std::string_view(name.constData(), name.size()), false);
        node.setSize(size);
        total += size;
        nodes.push_back(node);
    }
    // With no entries this appends a block of zero nodes, and the root becomes a folder without
    // children; the empty row relies on it.
    const std::uint32_t first = builder.appendBlock(nodes.data(), nodes.size());
    FolderNode root = builder.makeNode("root", true);
    builder.setChildren(root, first, std::uint32_t(nodes.size()), total);
    return builder.finish(root);
}

// Turns sorted items back into their positions in the listing, so expectations can be written as
// row numbers. An item missing from listed would yield listed.size(), which no expected list
// contains.
QList<int> rowsOf(const std::vector<FolderItem>& sorted, const std::vector<FolderItem>& listed)
{
    QList<int> rows;
    for (const FolderItem& item : sorted)
        rows << int(std::find(listed.begin(), listed.end(), item) - listed.begin());
    return rows;
}

// All sizes are 0, so the names alone can decide the order.
Entries named(const QList<QByteArray>& names)
{
    Entries entries;
    for (const QByteArray& name : names)
        entries.append({name, 0});
    return entries;
}

// Names are numbered by the list's length before the append: f0, f1 and so on.
Entries sized(const QList<qint64>& sizes)
{
    Entries entries;
    for (qint64 size : sizes)
        entries.append({"f" + QByteArray::number(entries.size()), size});
    return entries;
}

} // namespace

class TestSortOrder : public QObject
{
    Q_OBJECT

private slots:
    void sortedChildren_data();
    void sortedChildren();
    void listingOrderIsKept();
};

void TestSortOrder::sortedChildren_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QList<int>>("expected"); // listing rows in sorted order

    const QByteArray composed = "caf\xc3\xa9";    // é as one scalar
    const QByteArray decomposed = "cafe\xcc\x81"; // e + combining acute
    QTest::newRow("empty") << Entries() << SortOrder::nameAsc << QList<int>();
    QTest::newRow("one") << sized({5}) << SortOrder::sizeDesc << QList<int>{0};
    // Compared by byte value, B (0x42) and Z (0x5a) come before a (0x61), and a comes before alpha
    // as its prefix.
    QTest::newRow("upper case before lower case")
        << named({"alpha", "Zeta", "B", "a"}) << SortOrder::nameAsc << QList<int>{2, 1, 3, 0};
    QTest::newRow("no number sense") << named({"Report 9", "Report 10", "file9", "file10"})
                                     << SortOrder::nameAsc << QList<int>{1, 0, 3, 2};
    // The three names share their first eight bytes, so a comparison that looked no further would
    // leave them in listing order.
    QTest::newRow("prefix first, past eight bytes")
        << named({"longname-b", "longname", "longname-a"}) << SortOrder::nameAsc
        << QList<int>{1, 2, 0};
    QTest::newRow("descending") << named({"b", "c", "a"}) << SortOrder::nameDesc
                                << QList<int>{1, 0, 2};
    // Both spellings sort after cafz, so they are compared as the single composed letter; by its
    // plain e the decomposed one would come before z.
    QTest::newRow("canonically equal names keep listing order")
        << named({decomposed, "cafz", composed, "cafa"}) << SortOrder::nameAsc
        << QList<int>{3, 1, 0, 2};
    // Not the reverse of the row above, which would be 2, 0, 1, 3: the equal pair stays 0 before 2
    // in both directions.
    QTest::newRow("canonically equal names keep listing order, descending")
        << named({decomposed, "cafz", composed, "cafa"}) << SortOrder::nameDesc
        << QList<int>{0, 2, 1, 3};
    // Row 1 is a four-byte sequence, so its scalar is above U+FFFF. UTF-16 would write it as a
    // surrogate pair starting below 0xE000 and sort it before row 0, whose lead byte 0xef means
    // U+F000 or higher.
    QTest::newRow("scalar order, not UTF-16 order")
        << named({"\xef\xbd\x81", "\xf0\x9f\x98\x80", "z", "\xc3\xa9"}) << SortOrder::nameAsc
        << QList<int>{2, 3, 0, 1};
    // The fourth byte decides: 0x65, 0xc3, 0xe9, 0xff.
    QTest::newRow("invalid UTF-8 by raw bytes")
        << named({"caf\xff", "caf\xe9", "cafe", "caf\xc3\xa9"}) << SortOrder::nameAsc
        << QList<int>{2, 3, 1, 0};
    QTest::newRow("sizes ascending, ties in listing order")
        << sized({3, 1, 3, -0, 1}) << SortOrder::sizeAsc << QList<int>{3, 1, 4, 0, 2};
    QTest::newRow("sizes descending, ties in listing order")
        << sized({3, 1, 3, 0, 1}) << SortOrder::sizeDesc << QList<int>{0, 2, 1, 4, 3};
    // Cut to 32 bits, 5000000000 would become 705032704 and sort before 4000000000.
    QTest::newRow("sizes beyond 32 bits")
        << sized({5'000'000'000, 4'000'000'000, 6}) << SortOrder::sizeAsc << QList<int>{2, 1, 0};
}

void TestSortOrder::sortedChildren()
{
    QFETCH(Entries, entries);
    QFETCH(SortOrder, order);
    QFETCH(QList<int>, expected);
    const auto tree = treeOf(entries);
    const std::vector<FolderItem> listed = tree->root().children();
    // The leading :: is needed because this method has the same name as the function under test
    // and would hide it.
    QCOMPARE(rowsOf(::sortedChildren(listed, order), listed), expected);
}

void TestSortOrder::listingOrderIsKept()
{
    const auto tree = treeOf(named({"b", "a", "c"}));
    const std::vector<FolderItem> listed = tree->root().children();
    const std::vector<FolderItem> copy = listed;
    // Runs through all the orders on one listing, so a sort that worked in place would show up in
    // the comparison with the copy.
    for (SortOrder order : allSortOrders)
        (void)::sortedChildren(listed, order);
    QVERIFY(listed == copy);
    QCOMPARE(tree->root().child(0).nameBytes(), "b");
}

QTEST_GUILESS_MAIN(TestSortOrder)
#include "tst_sortorder.moc"
