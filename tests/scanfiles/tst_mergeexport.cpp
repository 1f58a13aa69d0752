// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergedPartReader.h"
#include "ScanFileExport.h"
#include "ScanFileFixture.h"
#include "ScanFileMerger.h"
#include "StreamingExport.h"

#include <QTest>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, QByteArray>>;

// The opening of an export up to the root folder: the two version numbers and the metadata object,
// closed by "}}," and a newline. `linksOnce` goes into "hard-links-once", which merge() reads back
// through measures(), so the parts themselves choose whether links are counted once.
QByteArray header(bool linksOnce = false)
{
    return QByteArray(R"([1,2,{"progname":"dunmarrow-scan","timestamp":1700000000,"dunmarrow":)"
                      R"({"total":0,"follow-symlinks":true,"hard-links-once":)") +
           (linksOnce ? "true" : "false") +
           R"(,"disk-usage":false,"one-file-system":false,"exclude":[]}},)" + "\n";
}

// A part scanned at `root` holding `body` (entries after the root's, each led by ",\n").
QByteArray part(const QByteArray& root, const QByteArray& body, bool linksOnce = false,
                const QByteArray& rootFields = {})
{
    // `rootFields` lands inside the root's object right after "dsize", so it must lead with a
    // comma, as R"(,"dev":5)" does. The closing "]]" ends the root folder and then the whole
    // export; an empty `body` gives a root without entries.
    return header(linksOnce) + R"([{"name":")" + root + R"(","asize":4096,"dsize":4096)" +
           rootFields + "}" + body + "]]\n";
}

// A folder of `count` files f0, f1 and so on, each one byte larger than the last: files("x", 50,
// 100) holds f0 of 100 bytes up to f49 of 149. The result leads with ",\n" and closes its own
// bracket, so several can be joined into one body.
QByteArray files(const QByteArray& folder, int count, int size)
{
    QByteArray body = ",\n[{\"name\":\"" + folder + "\",\"asize\":4096,\"dsize\":4096}";
    for (int i = 0; i < count; ++i)
        body += ",\n{\"name\":\"f" + QByteArray::number(i) +
                "\",\"asize\":" + QByteArray::number(size + i) +
                ",\"dsize\":4096,\"mtime\":1700000000}";
    return body + "]";
}

// One name of a file that has several. Calls with the same `inode` stand for names of one file,
// also across parts: l0, l1 and l2 below share inode 9. The entry records no device of its own.
QByteArray link(const QByteArray& name, int inode, int size)
{
    return ",\n{\"name\":\"" + name + "\",\"asize\":" + QByteArray::number(size) +
           ",\"dsize\":4096,\"ino\":" + QByteArray::number(inode) + ",\"nlink\":2,\"hlnkc\":true}";
}

// `text` is filled only when `error` is empty. Both counts stay 0 when prepare() fails or no
// threads are used.
struct Merged
{
    std::string text;
    std::string error;
    std::size_t taken = 0; // parts the threads read
    std::size_t held = 0;  // the most parts ahead of the merge that held bytes at once
};

// The merge of `paths` as dunmarrow-scan writes it into a file; `threads` 0 reads every part
// on the merging thread. `waitForThreads`: the threads begin every part before the merge
// starts, so that it takes from them all it can.
Merged merge(const std::vector<std::string>& paths, unsigned threads,
             std::size_t aheadBytes = MergedPartReader::kAheadBytes, bool waitForThreads = false)
{
    Merged merged;
    ScanFileMerger merger;
    // Parts that cannot be merged end the call here, before the temporary file is opened, so there
    // is nothing to close.
    if ((merged.error = merger.prepare(paths)); !merged.error.empty())
        return merged;
    ScanOptions options;
    // Without recorded measures the default options stay. The same options go to the sink, the
    // exporter and the part reader, so that both ways of reading count links alike.
    if (const auto recorded = merger.measures())
        options.hardLinksOnce = recorded->hardLinksOnce;
    SilentScanObserver silent;
    StreamingExport sink(silent, merger.rootPath(), options);
    std::FILE* out = std::tmpfile();
    // Handed to the disk and synced every few bytes, as a large output is.
    if (!sink.openInPlace(out, merger.timestamp(), merger.recordedTotal(), 512).empty())
        qFatal("cannot write in place");
    ScanFileExport exporter(sink, options);
    {
        // Stays empty for `threads` 0. The block ends the reader's life before the output is
        // finished and read back, while the merger, exporter and sink it was built over still
        // exist. Its counts are copied out inside the block for that reason.
        std::optional<MergedPartReader> parts;
        if (threads > 0)
            parts.emplace(merger, options, exporter, sink, threads, aheadBytes);
        if (parts && waitForThreads)
            parts->waitUntilAllBegun();
        merged.error = merger.run(exporter, parts ? &*parts : nullptr);
        merged.taken = parts ? parts->partsTaken() : 0;
        merged.held = parts ? parts->peakPartsAhead() : 0;
    }
    // The output is finished only after a merge without error, so an error from the merge is not
    // replaced by this one.
    if (merged.error.empty() && !sink.finishInPlace())
        merged.error = "not written";
    // The content has to be read before fclose(), which deletes a file made by tmpfile().
    merged.text = merged.error.empty() ? contentOf(out) : std::string();
    std::fclose(out);
    return merged;
}

} // namespace

// Parts read ahead on threads give the bytes the merge gives reading each part itself, and
// an entry read from a file is written as this program writes it, copied or not.
class TestMergeExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name less "_data" and runs that slot once for
    // each row.
    void partsReadAheadMergeAsReadInOrder_data();
    void partsReadAheadMergeAsReadInOrder();
    void holdsLittleWhileTheMergeCopiesALargePart();
    void entriesAreWrittenAsTheWriterWrites_data();
    void entriesAreWrittenAsTheWriterWrites();
};

void TestMergeExport::partsReadAheadMergeAsReadInOrder_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<int>("taken"); // by three threads; -1: not checked

    // The line break inside the literal is data: with the comma it forms the ",\n" that part()
    // expects before an entry.
    const QByteArray top = part("/r", R"(,
{"name":"readme","asize":10,"dsize":4096})");
    // Three of the four files are to come from the threads. Part c holds nothing but its root,
    // which covers a part with no entries to copy.
    QTest::newRow("parts in the order of their paths")
        << Files{{"top", top},
                 {"a", part("/r/a", files("x", 50, 100))},
                 {"b", part("/r/b", files("y", 3, 7) + files("z", 40, 1))},
                 {"c", part("/r/c", {})}}
        << 3;
    // Inode 9 has a name in each of the three files and inode 10 one in both a and b. What l2 and
    // m2 count for therefore depends on the parts merged before b, which a thread reading b alone
    // cannot know.
    QTest::newRow("links counted once across parts")
        << Files{{"top", part("/r", link("l0", 9, 500), true)},
                 {"a", part("/r/a", link("l1", 9, 500) + link("m1", 10, 70), true)},
                 {"b",
                  part("/r/b", link("l2", 9, 500) + link("m2", 10, 70) + files("q", 5, 3), true)}}
        << 2;
    // Folder m, listed in the top part with device 7, lies between the root and the part at
    // /r/m/x. Of the two nested parts, one is expected from the threads.
    QTest::newRow("a folder between on another device")
        << Files{{"top", part("/r", R"(,
[{"name":"m","asize":4096,"dsize":4096,"dev":7}])")},
                 {"x", part("/r/m/x", files("f", 5, 5))},
                 {"y", part("/r/y", files("f", 5, 5))}}
        << 1;
    // Part a records the device of the top part's root and part b another one; both are still
    // taken from the threads.
    QTest::newRow("parts that record their root's device")
        << Files{{"top", part("/r", {}, false, R"(,"dev":5)")},
                 {"a", part("/r/a", files("f", 5, 5), false, R"(,"dev":5)")},
                 {"b", part("/r/b", files("f", 5, 5), false, R"(,"dev":6)")}}
        << 2;
    // The size is 2^56, one more than the largest figure written back in the size row of
    // entriesAreWrittenAsTheWriterWrites_data(). One of the two nested parts is left to the
    // merging thread.
    QTest::newRow("a part too large to add up apart")
        << Files{{"top", part("/r", {})},
                 {"a", part("/r/a", R"(,
{"name":"huge","asize":72057594037927936,"dsize":0})")},
                 {"b", part("/r/b", files("f", 5, 5))}}
        << 1;
    // The top part lists folder b before folder a, while the paths are given with a's parts first.
    // Threads that start in the order of the paths are thus ahead on parts the merge needs last.
    QTest::newRow("parts met out of the order of their paths")
        << Files{{"top", part("/r", files("b", 2, 1) + files("a", 2, 1))},
                 {"ax", part("/r/a/x", files("f", 30, 5))},
                 {"ay", part("/r/a/y", files("f", 30, 5))},
                 {"bx", part("/r/b/x", files("f", 30, 5))},
                 {"by", part("/r/b/y", files("f", 30, 5))}}
        << -1;
    // Taking the quotes off the name f3 breaks the JSON in the middle of part b. The threads must
    // report the same error as the plain merge, although part a was already read well.
    QTest::newRow("a damaged part after good ones")
        << Files{{"top", part("/r", {})},
                 {"a", part("/r/a", files("f", 5, 5))},
                 {"b", part("/r/b", files("f", 5, 5)).replace("\"f3\"", "f3")}}
        << -1;
}

void TestMergeExport::partsReadAheadMergeAsReadInOrder()
{
    QFETCH(Files, files);
    QFETCH(int, taken);
    ScanFileFixture fixture;
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : files)
        paths.push_back(fixture.write(name + ".json", bytes));
    const Merged inOrder = merge(paths, 0);
    // Two empty results would compare equal in the checks below, so the reference must hold either
    // a text or an error.
    QVERIFY(!inOrder.text.empty() || !inOrder.error.empty());
    // Threads that wait for the merge at each byte, and threads that read all ahead.
    for (const unsigned threads : {1U, 3U}) {
        const Merged stepwise = merge(paths, threads, 1);
        QCOMPARE(stepwise.error, inOrder.error);
        QCOMPARE(stepwise.text, inOrder.text);
        const Merged ahead = merge(paths, threads, MergedPartReader::kAheadBytes, true);
        QCOMPARE(ahead.error, inOrder.error);
        QCOMPARE(ahead.text, inOrder.text);
        // The count is checked where the merge waited for the threads to begin; in the stepwise
        // run it would hang on timing. The figures in the table are for three threads.
        if (taken >= 0 && threads == 3)
            QCOMPARE(int(ahead.taken), taken);
    }
}

// While the merge copies out a large part as a thread reads it, the other thread reads on
// through the small parts after it only as far as the room the threads have, not all of
// them.
void TestMergeExport::holdsLittleWhileTheMergeCopiesALargePart()
{
    ScanFileFixture fixture;
    std::vector<std::string> paths{fixture.write("top.json", part("/r", {})),
                                   fixture.write("a.json", part("/r/a", files("f", 60000, 1)))};
    // The letters b to z give 25 small parts, each far larger than the room allowed below, so
    // reading too far ahead would show in `held`.
    for (char name = 'b'; name <= 'z'; ++name)
        paths.push_back(fixture.write(std::string(1, name) + ".json",
                                      part("/r/" + QByteArray(1, name), files("f", 30, 5))));
    // Room for about one entry: a line such as f0 with size 5 takes 57 bytes, and a small part has
    // 30 of them.
    const std::size_t ahead = 64;
    const Merged merged = merge(paths, 2, ahead);
    QVERIFY2(merged.error.empty(), merged.error.c_str());
    QCOMPARE(merged.text, merge(paths, 0).text);
    // The large part's first piece, from before the merge came to it, and one small part.
    QVERIFY2(merged.held <= 2, std::to_string(merged.held).c_str());
}

void TestMergeExport::entriesAreWrittenAsTheWriterWrites_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("apart"); // a part holding it is exported apart
    // The canonical form: keys in this order, no white space, numbers without leading zeros. The
    // rows that vary only the spelling expect exactly this back.
    const QByteArray plain = R"({"name":"f","asize":12,"dsize":4096,"mtime":1700000000})";
    QTest::newRow("as written") << plain << plain << true;
    QTest::newRow("white space")
        << QByteArray(R"({ "name": "f", "asize": 12 ,"dsize":4096,"mtime":1700000000 })") << plain
        << true;
    // Strict JSON has no leading zeros; the reader takes 0012 as 12 all the same.
    QTest::newRow("leading zeros")
        << QByteArray(R"({"name":"f","asize":0012,"dsize":4096,"mtime":1700000000})") << plain
        << true;
    QTest::newRow("keys in another order")
        << QByteArray(R"({"asize":12,"name":"f","dsize":4096,"mtime":1700000000})") << plain
        << true;
    QTest::newRow("an escaped key")
        << QByteArray(R"({"name":"f","\u0061size":12,"dsize":4096,"mtime":1700000000})") << plain
        << true;
    QTest::newRow("an unknown key")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"uid":0,"mtime":1700000000})") << plain
        << true;
    QTest::newRow("an escape that changes nothing")
        << QByteArray(R"({"name":"\u0066","asize":12,"dsize":4096,"mtime":1700000000})") << plain
        << true;
    QTest::newRow("a DEL byte, with room for its escape")
        << QByteArray("{\"name\":\"f\x7f\",   \"asize\":12,\"dsize\":4096,\"mtime\":1700000000}")
        << QByteArray(R"({"name":"f\u007f","asize":12,"dsize":4096,"mtime":1700000000})") << true;
    // Both forms have the same length and differ only in the case of one hex digit, so comparing
    // lengths would not reveal that the entry needs rewriting.
    QTest::newRow("a control byte in capitals")
        << QByteArray(R"({"name":"f\u001F","asize":12,"dsize":4096,"mtime":1700000000})")
        << QByteArray(R"({"name":"f\u001f","asize":12,"dsize":4096,"mtime":1700000000})") << true;
    QTest::newRow("no dsize") << QByteArray(R"({"name":"f","asize":12,"mtime":1700000000})")
                              << QByteArray(
                                     R"({"name":"f","asize":12,"dsize":0,"mtime":1700000000})")
                              << true;
    QTest::newRow("time 0") << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"mtime":0})")
                            << QByteArray(R"({"name":"f","asize":12,"dsize":4096})") << true;
    // With the flag false, "ino" and "nlink" are dropped along with it.
    QTest::newRow("a link flag false, one link")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"ino":5,"nlink":1,"hlnkc":false})")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096})") << true;
    QTest::newRow("a link")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"ino":5,"nlink":3,"hlnkc":true})")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"ino":5,"nlink":3,"hlnkc":true})")
        << true;
    // The count keeps its low 32 bits: 9999999999 - 2 * 4294967296 = 1410065407. Both have ten
    // digits, so the length gives no hint of the change.
    QTest::newRow("a link count beyond 32 bits, as long when cut")
        << QByteArray(R"({"name":"f","asize":1,"dsize":0,"ino":5,"nlink":9999999999,"hlnkc":true})")
        << QByteArray(R"({"name":"f","asize":1,"dsize":0,"ino":5,"nlink":1410065407,"hlnkc":true})")
        << true;
    // 2^56 is written as 2^56 - 1, both with 17 digits. A part holding such an entry is not
    // exported apart, hence the false.
    QTest::newRow("a size beyond what a node holds, as long when cut")
        << QByteArray(R"({"name":"f","asize":72057594037927936,"dsize":0})")
        << QByteArray(R"({"name":"f","asize":72057594037927935,"dsize":0})") << false;
    QTest::newRow("a read error on a file")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096,"read_error":true})")
        << QByteArray(R"({"name":"f","asize":12,"dsize":4096})") << true;
    QTest::newRow("not regular") << QByteArray(R"({"name":"f","asize":0,"dsize":0,"notreg":true})")
                                 << QByteArray(R"({"name":"f","asize":0,"dsize":0,"notreg":true})")
                                 << true;
}

// Read and written in one part (by the merging thread) and in a part read ahead.
void TestMergeExport::entriesAreWrittenAsTheWriterWrites()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, written);
    QFETCH(bool, apart);
    ScanFileFixture fixture;
    const std::string alone = fixture.write("alone.json", part("/r", ",\n" + entry));
    const std::string top = fixture.write("top.json", part("/r", {}));
    const std::string nested = fixture.write("p.json", part("/r/p", ",\n" + entry));
    // The leading ",\n" and the closing bracket pin down both ends of the entry, so an extra field
    // or a stray space would fail the search.
    const QByteArray expected = ",\n" + written + "]";
    const Merged one = merge({alone}, 2, MergedPartReader::kAheadBytes, true);
    QVERIFY2(one.error.empty(), one.error.c_str());
    QVERIFY2(QByteArray::fromStdString(one.text).contains(expected), one.text.c_str());
    const Merged two = merge({top, nested}, 2, MergedPartReader::kAheadBytes, true);
    QVERIFY2(two.error.empty(), two.error.c_str());
    // For the oversized entry the count is 0: the merging thread read the part, and the bytes
    // checked next must be the same even so.
    QCOMPARE(two.taken, std::size_t(apart ? 1 : 0));
    QVERIFY2(QByteArray::fromStdString(two.text).contains(expected), two.text.c_str());
}

QTEST_GUILESS_MAIN(TestMergeExport)
#include "tst_mergeexport.moc"
