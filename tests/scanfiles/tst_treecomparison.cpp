// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeReport.h"
#include "ScanFileFixture.h"
#include "TreeComparison.h"

#include <cstdlib>

namespace {

// "name+delta" per entry ("=" unchanged, "+"/"-" grown/shrunk, "*" new), removed entries
// as "~name(size)" after a folder's own children; "?" not seen by a stopped older scan.
std::string changes(const TreeComparison& comparison, FolderItem item)
{
    // Indexed by the number behind change(), so the order here must follow that enumeration, and a
    // value beyond the fifth would read past the array. Removed entries never come through here;
    // they get their "~" below.
    static const char* const marks[] = {"=", "+", "-", "*", "?"};
    // The mark carries the direction and the delta only its absolute size, so an entry that went
    // from 9 to 5 bytes reads "x-4".
    std::string text = printableName(item.nameBytes()) + marks[int(comparison.change(item))] +
                       std::to_string(std::llabs(comparison.delta(item)));
    if (!item.isFolder())
        return text;
    text += "[";
    std::string inside;
    // Children come in the current tree's order, whatever order the older scan had them in.
    for (const FolderItem& child : item.children())
        inside += (inside.empty() ? "" : ",") + changes(comparison, child);
    // A removed folder shows its own total and is not descended into, so its contents never appear
    // by themselves.
    for (const FolderItem& gone : comparison.removedIn(item))
        inside += (inside.empty() ? "~" : ",~") + printableName(gone.nameBytes()) + "(" +
                  std::to_string(gone.size()) + ")";
    return text + inside + "]";
}

// `root` is pasted straight after the root folder's own entry, so it must be empty or begin with a
// comma. `stopped` adds the mark to the header object that tells the reader the scan is
// incomplete.
QByteArray exportOf(const QByteArray& root, bool stopped = false)
{
    return QByteArray("[1,2,{") + (stopped ? "\"dunmarrow\":{\"stopped\":true}" : "") +
           "},[{\"name\":\"/r\"}" + root + "]]";
}

} // namespace

// Checks tree comparisons on small hand-written exports. Each test turns JSON fragments into two
// trees with tree(), compares them, and checks either the compact text of changes() or the report
// meant for the user. Most expectations are exact strings, so a change in marks, order or wording
// shows up here as well as a wrong figure.
class TestTreeComparison : public QObject
{
    Q_OBJECT

private slots:
    void comparesEntries_data();
    void comparesEntries();
    void listsLargestChanges();
    void readsGapsAsUnknown_data();
    void readsGapsAsUnknown();
    void linkCountedUnderAnotherName();

private:
    // Goes through a real file, so the trees under test come from the same reader as any opened
    // scan. Both trees of a comparison are made in one call expression, in no fixed order, so they
    // are given different file names.
    std::shared_ptr<const FolderTree> tree(const char* name, const QByteArray& root,
                                           bool stopped = false, ScanFileMeasure measure = {})
    {
        const ScanFileResult result =
            m_files.open(m_files.write(name, exportOf(root, stopped)), measure);
        // QVERIFY leaves a function without a value and cannot be used where one is returned, so a
        // fragment that does not parse ends the whole run.
        if (result.error)
            qFatal("%s", result.error->message().c_str());
        return result.scan.tree;
    }

    ScanFileFixture m_files;
};

void TestTreeComparison::comparesEntries_data()
{
    QTest::addColumn<QByteArray>("older");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QString>("expected");

    // Every fragment brings its own leading comma, so they can be joined in any order.
    const QByteArray a1 = ",{\"name\":\"a\",\"asize\":1}";
    const QByteArray a4 = ",{\"name\":\"a\",\"asize\":4}";
    const QByteArray b2 = ",{\"name\":\"b\",\"asize\":2}";
    QTest::newRow("unchanged") << a1 + b2 << b2 + a1 << "r=0[b=0,a=0]";
    // a gains 3 and x loses 4, which d passes on to the root: 3 - 4 = -1.
    QTest::newRow("grown and shrunk") << a1 + ",[{\"name\":\"d\"},{\"name\":\"x\",\"asize\":9}]"
                                      << a4 + ",[{\"name\":\"d\"},{\"name\":\"x\",\"asize\":5}]"
                                      << "r-1[a+3,d-4[x-4]]";
    QTest::newRow("new entries and everything below them")
        << a1 << a1 + b2 + ",[{\"name\":\"n\"},{\"name\":\"y\",\"asize\":3}]"
        << "r+5[a=0,b*2,n*3[y*3]]";
    // e held only z, so it goes as "~e(6)" without naming z, and d and the root both lose those 6
    // bytes.
    QTest::newRow("removed folder listed once, under its parent")
        << a1 + ",[{\"name\":\"d\"},[{\"name\":\"e\"},{\"name\":\"z\",\"asize\":6}],"
                "{\"name\":\"w\",\"asize\":1}]"
        << a1 + ",[{\"name\":\"d\"},{\"name\":\"w\",\"asize\":1}]"
        << "r-6[a=0,d-6[w=0,~e(6)]]";
    // A file and a folder of the same name do not match: the folder is new with 7 bytes, the file
    // removed with 2, and the root gains 7 - 2 = 5.
    QTest::newRow("file became a folder")
        << b2 << QByteArray(",[{\"name\":\"b\"},{\"name\":\"c\",\"asize\":7}]")
        << "r+5[b*7[c*7],~b(2)]";
    // Both names display as the same accented letter but differ in bytes, so one is new and one
    // removed. Their sizes cancel out, and the root reads as unchanged.
    QTest::newRow("names are bytes") << QByteArray(",{\"name\":\"\\u00e9\",\"asize\":1}")
                                     << QByteArray(",{\"name\":\"e\\u0301\",\"asize\":1}")
                                     << "r=0[e\\xcc\\x81*1,~\\xc3\\xa9(1)]";
}

void TestTreeComparison::comparesEntries()
{
    QFETCH(QByteArray, older);
    QFETCH(QByteArray, current);
    QFETCH(QString, expected);
    // compare() takes the current tree first, the reverse of the column order.
    const auto comparison =
        TreeComparison::compare(tree("current.json", current), tree("older.json", older));
    QCOMPARE(QString::fromStdString(changes(*comparison, comparison->current().root())), expected);
}

void TestTreeComparison::listsLargestChanges()
{
    // The total goes from 1000 + 500 + 1500 = 3000 to 3000 + 500 + 2000 = 5500 bytes. The root is
    // one of the two grown entries in the summary but has no line in the list.
    const auto comparison = TreeComparison::compare(
        tree("now.json", ",{\"name\":\"a\",\"asize\":3000},[{\"name\":\"d\"},"
                         "{\"name\":\"x\",\"asize\":500}],{\"name\":\"n\",\"asize\":2000}"),
        tree("then.json", ",{\"name\":\"a\",\"asize\":1000},[{\"name\":\"d\"},"
                          "{\"name\":\"x\",\"asize\":500},{\"name\":\"gone\",\"asize\":1500}]"));
    QCOMPARE(QString::fromStdString(changeReport(*comparison, "/r", 10)),
             "Change of /r: +2.50 KB (was 3.00 KB, now 5.50 KB); 2 grown, 1 shrunk, 1 new, "
             "1 removed\n"
             "    +2.00 KB  grown    /r/a\n"
             "    +2.00 KB  new      /r/n\n"
             "    -1.50 KB  shrunk   /r/d\n"
             "    -1.50 KB  removed  /r/d/gone\n");
    // The root's own +2500 would be the largest change, yet the list starts with the entries below
    // it.
    const std::vector<ChangedEntry> top = largestChanges(*comparison, "/r", 2);
    QCOMPARE(top.size(), 2u);
    QCOMPARE(top[0].path, "/r/a");
    QCOMPARE(top[1].path, "/r/n");
}

void TestTreeComparison::readsGapsAsUnknown_data()
{
    QTest::addColumn<bool>("olderStopped");
    QTest::addColumn<bool>("currentStopped");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("summary");
    // The older scan stopped in d, before y and e; x grew by 1 since.
    QTest::newRow("older stopped") << true << false << "r+1[a=0,d+1[x+1,y?0,e?0[z?0]]]"
                                   << "Change of /r: +1 B (was 11 B, now 37 B); 3 grown, 0 "
                                      "shrunk, 0 new, 0 removed\n(the older scan was stopped: 3 "
                                      "entries it did not reach are not counted as new)\n";
    QTest::newRow("neither stopped") << false << false << "r+26[a=0,d+26[x+1,y*5,e*20[z*20]]]"
                                     << "Change of /r: +26 B (was 11 B, now 37 B); 3 grown, 0 "
                                        "shrunk, 3 new, 0 removed\n";
    // The current scan stopped before y and e: they are not removed.
    QTest::newRow("current stopped") << false << true << "r+1[a=0,d+1[x+1]]"
                                     << "Change of /r: +1 B (was 36 B, now 12 B); 3 grown, 0 "
                                        "shrunk, 0 new, 0 removed\n(this scan was stopped: what "
                                        "it did not reach is not counted as removed)\n";
}

// A stopped scan's gaps are what it did not see, not what was added or deleted.
void TestTreeComparison::readsGapsAsUnknown()
{
    QFETCH(bool, olderStopped);
    QFETCH(bool, currentStopped);
    QFETCH(QString, expected);
    QFETCH(QString, summary);
    // Sizes add up to 11 here, 37 in `whole`, 36 in `wholeBefore` and 12 in `partialNow`. With a
    // stopped scan the reported change is +1, not the difference of the totals: 37 - 11 = 26
    // includes the 25 bytes of y and z, which the older scan never saw.
    const QByteArray partial = ",{\"name\":\"a\",\"asize\":1},[{\"name\":\"d\"},"
                               "{\"name\":\"x\",\"asize\":10}]";
    const QByteArray whole = ",{\"name\":\"a\",\"asize\":1},[{\"name\":\"d\"},"
                             "{\"name\":\"x\",\"asize\":11},{\"name\":\"y\",\"asize\":5},"
                             "[{\"name\":\"e\"},{\"name\":\"z\",\"asize\":20}]]";
    const QByteArray wholeBefore = ",{\"name\":\"a\",\"asize\":1},[{\"name\":\"d\"},"
                                   "{\"name\":\"x\",\"asize\":10},{\"name\":\"y\",\"asize\":5},"
                                   "[{\"name\":\"e\"},{\"name\":\"z\",\"asize\":20}]]";
    const QByteArray partialNow = ",{\"name\":\"a\",\"asize\":1},[{\"name\":\"d\"},"
                                  "{\"name\":\"x\",\"asize\":11}]";
    const auto comparison =
        currentStopped ? TreeComparison::compare(tree("current.json", partialNow, true),
                                                 tree("older.json", wholeBefore))
                       : TreeComparison::compare(tree("current.json", whole),
                                                 tree("older.json", partial, olderStopped));
    QCOMPARE(QString::fromStdString(changes(*comparison, comparison->current().root())), expected);
    // A limit of 0 leaves the summary without any list of entries.
    QCOMPARE(QString::fromStdString(changeReport(*comparison, "/r", 0)), summary);
}

// Counted once, a file with two names counts where a scan met it first; ncdu, gdu and a
// walk may meet them in other orders. That is no change.
void TestTreeComparison::linkCountedUnderAnotherName()
{
    // The second value counts a file with several names once, which is what makes the order of the
    // folders matter.
    const ScanFileMeasure once{ScanFileMeasure::Size::apparent, true, false};
    // The shared inode number and the link mark make f and g two names of one file.
    const QByteArray p = "[{\"name\":\"p\"},{\"name\":\"f\",\"asize\":8,\"ino\":4,\"hlnkc\":true}]";
    const QByteArray q = "[{\"name\":\"q\"},{\"name\":\"g\",\"asize\":8,\"ino\":4,\"hlnkc\":true}]";
    const QByteArray grownQ =
        "[{\"name\":\"q\"},{\"name\":\"g\",\"asize\":9,\"ino\":4,\"hlnkc\":true}]";
    const QByteArray grownP =
        "[{\"name\":\"p\"},{\"name\":\"f\",\"asize\":9,\"ino\":4,\"hlnkc\":true}]";
    // The older tree counts the 8 bytes at p/f, the current one at q/g. Compared by path alone
    // this would read as q+8 and p-8.
    auto comparison = TreeComparison::compare(tree("current.json", "," + q + "," + p, false, once),
                                              tree("older.json", "," + p + "," + q, false, once));
    QCOMPARE(QString::fromStdString(changes(*comparison, comparison->current().root())),
             "r=0[q=0[g=0],p=0[f=0]]");
    // A file that changed did change, whichever name counts it.
    comparison =
        TreeComparison::compare(tree("current.json", "," + grownQ + "," + grownP, false, once),
                                tree("older.json", "," + p + "," + q, false, once));
    // With the size now 9 the move is no longer evened out: g goes from 0 to 9 and f from 8 to 0,
    // leaving +1 at the root.
    QCOMPARE(QString::fromStdString(changes(*comparison, comparison->current().root())),
             "r+1[q+9[g+9],p-8[f-8]]");
}

// The test needs no display. The moc output is included after it because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestTreeComparison)
#include "tst_treecomparison.moc"
