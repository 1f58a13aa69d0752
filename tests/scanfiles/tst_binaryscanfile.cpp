// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryScanFixture.h"
#include "FolderTreeEdit.h"
#include "ScanFileSummary.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace BinaryScanFixture;

namespace {

// Runs dunmarrow-scan to its end; its standard output, or a null array when it failed.
QByteArray runScan(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(DUNMARROW_SCAN), arguments);
    // waitForFinished also returns false when the program could not be started, so a missing
    // program, a timeout, a crash and a non-zero exit code all end in the same null array.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // The tool's own error text goes to the test log here, because callers see only that the
        // result is null.
        qWarning() << arguments << process.readAllStandardError();
        return {};
    }
    // A run that writes to a file with -o may print nothing, and reading nothing can give a null
    // array. Returning a non-null empty array instead keeps isNull() at the callers a test for
    // failure alone.
    const QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

// Decodes the bytes as a file name, the inverse of the encoding QFile applies when it opens one,
// so a path made of raw bytes can be handed to Qt.
QString q(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// A file that cannot be opened gives an empty array, just as an empty file does. The tests
// therefore check the runScan call that writes a file before they compare its contents.
QByteArray readFile(const std::string& path)
{
    QFile file(q(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixed values are what the tests expect back: the host in treeSurvivesTheFile, the time in
// openerMapsOrRecounts, and the program and host lines in summaryNamesTheHost. Changing one here
// means changing those expectations too.
BinaryScanHeader headerFor(const std::string& root)
{
    return {root, "host", "test", 1700000000, false, RecordedScan{}};
}

// Node `index` of a file's bytes, changed by `change`.
void changeNode(QByteArray& bytes, std::uint64_t index,
                const std::function<void(FolderNode&)>& change)
{
    // The start of the nodes is taken from the file's header, so the helper follows the layout the
    // writer chose. It must run while that header field is still intact, and `index` is not
    // checked against the node count.
    std::uint64_t nodesAt = 0;
    std::memcpy(&nodesAt, bytes.constData() + BinaryScanFormat::kNodesAt, sizeof nodesAt);
    FolderNode node;
    char* at = bytes.data() + nodesAt + index * sizeof node;
    // The node is copied out, changed and copied back, since a byte array does not promise the
    // alignment a FolderNode needs for access in place.
    std::memcpy(&node, at, sizeof node);
    change(node);
    std::memcpy(at, &node, sizeof node);
}

// T decides how many bytes are overwritten, so callers name it explicitly. Left to deduction, a
// value such as 1u << 30 would change only four bytes of an eight-byte count and leave the upper
// half as it was.
template <typename T> void changeNumber(QByteArray& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

// Binary scan files: the tree survives the file exactly; the tools and the opener tell the
// format by its first bytes; damaged files are refused with the place and the fault.
class TestBinaryScanFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data before the test of the same name, then runs that test
    // once for each row it added.
    void treeSurvivesTheFile_data();
    void treeSurvivesTheFile();
    void openerMapsOrRecounts_data();
    void openerMapsOrRecounts();
    void editedTreeIsWrittenInPostOrder();
    void mappedTreeTakesARefresh();
    void convertsBackToTheSameExport_data();
    void convertsBackToTheSameExport();
    void summaryNamesTheHost();
    void scanWritesEitherFormat();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();

private:
    // One fixture serves all the tests of the class, and several of them use the same names, such
    // as every.json. Each test writes its own inputs instead of relying on what an earlier one
    // left.
    ScanFileFixture m_files;
};

void TestBinaryScanFile::treeSurvivesTheFile_data()
{
    QTest::addColumn<QByteArray>("json");
    // Kept as a plain int, which the test casts to ScanFileMeasure::Size; the row with 1 is the
    // one for disk usage.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("linksOnce");
    QTest::newRow("apparent, every name") << everyKindExport() << 0 << false;
    QTest::newRow("disk usage, links once") << everyKindExport() << 1 << true;
    QTest::newRow("stopped scan") << everyKindExport(true) << 0 << true;
}

// Every record's figures, marks, device, link identity and day come back as they were.
void TestBinaryScanFile::treeSurvivesTheFile()
{
    QFETCH(QByteArray, json);
    QFETCH(int, size);
    QFETCH(bool, linksOnce);
    // The third member is set only in the disk usage row, so the rows differ in more than the size
    // that is counted.
    const ScanFileMeasure measure{ScanFileMeasure::Size(size), linksOnce, size == 1};
    const ScanFileResult read = m_files.open(m_files.write("every.json", json), measure);
    QVERIFY(!read.error);
    const FolderTree& tree = *read.scan.tree;
    const BinaryScanResult mapped = openBytes(binaryBytes(tree, headerFor("/srv/root")));
    // The message is chosen by a condition because the macro may evaluate it even when the check
    // passes, and then there is no error to take a text from.
    QVERIFY2(!mapped.error, mapped.error ? mapped.error->message().c_str() : "");
    const FolderTree& back = *mapped.scan.tree;
    // The outline and the export are two separate renderings of the tree, both compared with the
    // tree that was written. The checks after them cover properties of the tree as a whole.
    QCOMPARE(outline(back.root()), outline(tree.root()));
    QCOMPARE(jsonOf(back, "/srv/root"), jsonOf(tree, "/srv/root"));
    QCOMPARE(back.unreadableFolders(), tree.unreadableFolders());
    QCOMPARE(back.stopped(), tree.stopped());
    QCOMPARE(back.countsDiskUsage(), tree.countsDiskUsage());
    QCOMPARE(back.countsLinksOnce(), linksOnce);
    // Compared with a constant and not with the source tree: a tree read from a binary file must
    // say that its paths come from a scan file.
    QCOMPARE(back.paths(), TreePaths::scanFile);
    QCOMPARE(mapped.scan.header.hostName, std::string("host"));
}

void TestBinaryScanFile::openerMapsOrRecounts_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("the file's measure") << 0;
    QTest::newRow("another measure") << 1;
}

// The app's opener tells a binary file by its first bytes; counted with the file's measure
// it is the mapping, with another it is added up anew, as an export would be.
void TestBinaryScanFile::openerMapsOrRecounts()
{
    QFETCH(int, size);
    const std::string json = m_files.write("every.json", everyKindExport());
    // Opened without a measure, so the binary file is written with the fixture's default one. The
    // row with 0 asks for that measure again, the row with 1 for a different one.
    const ScanFileResult read = m_files.open(json);
    QVERIFY(!read.error);
    const std::string binary =
        m_files.write("every.dmscan", binaryBytes(*read.scan.tree, headerFor("/srv/root")));
    const ScanFileMeasure measure{ScanFileMeasure::Size(size), false, false};
    const ScanFileResult opened = m_files.open(binary, measure);
    QVERIFY2(!opened.error, opened.error ? opened.error->message().c_str() : "");
    // The expected tree is the export opened with the same measure, so one check holds for both
    // rows, whichever way the opener takes.
    QCOMPARE(outline(opened.scan.tree->root()),
             outline(m_files.open(json, measure).scan.tree->root()));
    QCOMPARE(opened.scan.rootPath(), std::string("/srv/root"));
    // This time comes from headerFor, which shows that the opener takes it from the binary file's
    // header.
    QCOMPARE(opened.scan.timestamps, std::vector<std::int64_t>{1700000000});
    // Beside an export, it is one more scan under the common root.
    const std::vector<std::string> both{binary, json};
    const ScanFileResult together = openScanFiles(both, measure);
    QVERIFY(!together.error);
    QCOMPARE(together.scan.tree->root().childCount(), 2u);
    // With two files, the common root gets one child for each, named by file name and scanned
    // path. Child 0 is the binary scan, the first in `both`, and must have the size it had when
    // opened alone.
    QCOMPARE(together.scan.tree->root().child(0).name(), QStringLiteral("every.dmscan: /srv/root"));
    QCOMPARE(together.scan.tree->root().child(0).size(), opened.scan.tree->root().size());
}

// A removal leaves entries no folder holds; the file holds only the tree.
void TestBinaryScanFile::editedTreeIsWrittenInPostOrder()
{
    const ScanFileResult read = m_files.open(m_files.write("every.json", everyKindExport()));
    QVERIFY(!read.error);
    const FolderTree& tree = *read.scan.tree;
    const std::uint32_t mnt = tree.root().child(2).index();
    QCOMPARE(tree.root().child(2).name(), QStringLiteral("mnt"));
    // A path lists node indices from the root down to the entry, both ends included.
    const std::vector<std::uint32_t> path{tree.root().index(), mnt};
    const auto removal = removeEntry(tree, path);
    QVERIFY(removal);
    // The edited tree is a new one held by `removal`; `tree` keeps its nodes and serves below as
    // the count before the edit.
    const BinaryScanResult mapped = openBytes(binaryBytes(*removal->tree, headerFor("/srv/root")));
    QVERIFY2(!mapped.error, mapped.error ? mapped.error->message().c_str() : "");
    QCOMPARE(outline(mapped.scan.tree->root()), outline(removal->tree->root()));
    // The removed entry accounts for three nodes. Comparing outlines alone would not notice
    // leftover nodes that no folder refers to, so the count is checked as well.
    QCOMPARE(mapped.scan.tree->nodeCount(), tree.nodeCount() - 3);
}

// Refreshing a folder of a mapped tree shares its chunks, which end where the file ends:
// the edit copies only what lies in the file and leaves the mapping as it was.
void TestBinaryScanFile::mappedTreeTakesARefresh()
{
    const ScanFileResult read = m_files.open(m_files.write("every.json", everyKindExport()));
    QVERIFY(!read.error);
    const BinaryScanResult mapped = openBytes(binaryBytes(*read.scan.tree, headerFor("/srv/root")));
    QVERIFY(!mapped.error);
    const FolderTree& tree = *mapped.scan.tree;
    QCOMPARE(tree.root().child(2).name(), QStringLiteral("mnt"));
    // The indices are taken from the mapped tree, after the check above has made sure that child 2
    // is the folder meant.
    const std::vector<std::uint32_t> path{tree.root().index(), tree.root().child(2).index()};
    // The refresh is a scan of its own whose root is the folder to be replaced. It holds a single
    // file of 7 bytes, named so that it can be found in the outline below.
    const ScanFileResult fresh = m_files.open(m_files.write(
        "fresh.json", "[1,2,{},[{\"name\":\"/srv/root/mnt\",\"asize\":4096,\"dsize\":4096},\n"
                      "{\"name\":\"new\",\"asize\":7,\"dsize\":4096}]]\n"));
    QVERIFY(!fresh.error);
    // Taken as text before the edit, so that the last check can tell whether the edit changed the
    // mapped tree.
    const std::string before = outline(tree.root());
    const auto spliced = spliceSubtree(tree, path, *fresh.scan.tree);
    QVERIFY(spliced);
    // The same edit on the tree that never went through a file gives the expected result. It
    // reuses the path of the mapped tree, so both trees must number these nodes alike.
    const auto inMemory = spliceSubtree(*read.scan.tree, path, *fresh.scan.tree);
    QVERIFY(inMemory);
    QCOMPARE(outline(spliced->tree->root()), outline(inMemory->tree->root()));
    // Two edits that both did nothing would also compare equal; finding the new file rules that
    // out.
    QVERIFY(outline(spliced->tree->root()).find("new") != std::string::npos);
    QCOMPARE(outline(tree.root()), before);
}

void TestBinaryScanFile::convertsBackToTheSameExport_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("every kind") << everyKindExport();
    QTest::newRow("stopped scan") << everyKindExport(true);
}

// JSON -> binary -> JSON by dunmarrow-scan gives what JSON -> JSON gives.
void TestBinaryScanFile::convertsBackToTheSameExport()
{
    QFETCH(QByteArray, json);
    const std::string source = m_files.write("source.json", json);
    const std::string direct = m_files.path("direct.json");
    const std::string binary = m_files.path("via.dmscan");
    const std::string back = m_files.path("back.json");
    // The export is first passed through the tool without changing format. Differences that come
    // from rewriting JSON then appear on both sides, and only the binary step is left to compare.
    QVERIFY(!runScan({"--merge", q(source), "-o", q(direct)}).isNull());
    QVERIFY(!runScan({"--merge", q(source), "--format", "binary", "-o", q(binary)}).isNull());
    // The length is given because the signature ends in a NUL byte: 13 letters and the NUL make 14
    // bytes. Without it, the array would stop before the NUL and the check would miss that byte.
    QVERIFY(readFile(binary).startsWith(QByteArray("DUNMARROWSCAN\0", 14)));
    QVERIFY(!runScan({"--merge", q(binary), "-o", q(back)}).isNull());
    // A binary file keeps the modification time only as a day, so the direct export is reduced to
    // days before the comparison.
    QCOMPARE(readFile(back), mtimesToTheDay(readFile(direct)));
    // What a binary file holds converts back and forth unchanged.
    const std::string again = m_files.path("again.dmscan");
    const std::string backAgain = m_files.path("back-again.json");
    QVERIFY(!runScan({"--merge", q(back), "--format", "binary", "-o", q(again)}).isNull());
    QVERIFY(!runScan({"--merge", q(again), "-o", q(backAgain)}).isNull());
    // No rounding is needed this time: back.json came out of a binary file, so its times are
    // already whole days.
    QCOMPARE(readFile(backAgain), readFile(back));
}

// --summary of a binary file prints its host and the lines an export of it gives.
void TestBinaryScanFile::summaryNamesTheHost()
{
    const std::string json = m_files.write("every.json", everyKindExport());
    const ScanFileResult read = m_files.open(json);
    const std::string binary =
        m_files.write("every.dmscan", binaryBytes(*read.scan.tree, headerFor("/srv/root")));
    const std::string converted = m_files.path("converted.json");
    // The export is made from the binary file itself, so both summaries describe the same entries
    // and the same rounded times.
    QVERIFY(!runScan({"--merge", q(binary), "-o", q(converted)}).isNull());
    QList<QByteArray> fromBinary = runScan({"--summary", q(binary)}).split('\n');
    QList<QByteArray> fromJson = runScan({"--summary", q(converted)}).split('\n');
    // Checked before the lines are indexed up to 4; it also makes sure that there are figures to
    // compare after the heading lines.
    QVERIFY(fromBinary.size() > 8);
    QCOMPARE(fromBinary.size(), fromJson.size());
    QCOMPARE(fromBinary[1], QByteArray("format: dunmarrow binary 1"));
    QCOMPARE(fromBinary[2], QByteArray("program: test"));
    QCOMPARE(fromBinary[4], QByteArray("host: host"));
    QCOMPARE(fromJson[4], QByteArray("host: not recorded"));
    for (const int line : {0, 1, 2, 4})
        fromBinary[line] = fromJson[line] = {};
    QCOMPARE(fromBinary, fromJson);
}

// dunmarrow-scan --format binary writes what its export holds, and names this machine.
void TestBinaryScanFile::scanWritesEitherFormat()
{
    const std::string folder = m_files.path("tree");
    QVERIFY(QDir().mkpath(q(folder + "/sub")));
    m_files.write("tree/sub/a", QByteArray(5000, 'a'));
    // The byte 0xe9 at the end of this name is not valid UTF-8, so the name must pass through both
    // formats as raw bytes.
    m_files.write("tree/b\xe9", "b");
    const std::string json = m_files.path("scan.json");
    const std::string binary = m_files.path("scan.dmscan");
    const std::string back = m_files.path("back.json");
    QVERIFY(!runScan({"-o", q(json), q(folder)}).isNull());
    // The folder is scanned a second time here, so the two files may carry different scan times.
    QVERIFY(!runScan({"--format", "binary", "-o", q(binary), q(folder)}).isNull());
    QVERIFY(!runScan({"--merge", q(binary), "-o", q(back)}).isNull());
    // Cuts the scan time out of both exports, since two runs can fall into different seconds.
    const QRegularExpression time(QStringLiteral("\"timestamp\":[0-9]+"));
    QCOMPARE(QString::fromUtf8(readFile(back)).replace(time, {}),
             QString::fromUtf8(mtimesToTheDay(readFile(json))).replace(time, {}));
    const QByteArray summary = runScan({"--summary", q(binary)});
    // The line breaks on both sides make this match a whole line, so a longer host name that
    // merely begins with the expected one does not pass.
    QVERIFY2(summary.contains("\nhost: " + QByteArray::fromStdString(thisHostName()) + "\n"),
             summary.constData());
    // The four entries are the scanned folder and sub as folders, and the files a and b\xe9 as the
    // others.
    QVERIFY(summary.contains("\nentries: 4 (2 folders, 2 others)\n"));
}

void TestBinaryScanFile::damagedFilesAreRefused_data()
{
    using Damage = std::function<void(QByteArray&)>;
    namespace F = BinaryScanFormat;
    // Each row holds a function that damages a valid file in place, and the part of the message
    // that must name the place and the fault.
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not the format")
        << Damage([](QByteArray& b) { b[0] = 'X'; }) << "byte 0x0: not a binary scan file";
    // The file is cut to 40 bytes, and 40 is 0x28, so the message gives the point where the bytes
    // end.
    QTest::newRow("truncated header") << Damage([](QByteArray& b) { b.truncate(40); })
                                      << "byte 0x28: the file ends inside its header";
    // One missing byte is enough: the size recorded in the header no longer matches the file. The
    // fault is therefore reported at that header field and not at the end of the file.
    QTest::newRow("cut short") << Damage([](QByteArray& b) { b.chop(1); })
                               << "byte 0x18: the header gives the file";
    QTest::newRow("bad version") << Damage([](QByteArray& b) {
        changeNumber<std::uint16_t>(b, F::kVersionAt, 2);
    }) << "byte 0xe: format version 2; this program reads version 1";
    // 1u << 30 is the 1073741824 of the message. The count is refused against the file's size, at
    // the position of the count field.
    QTest::newRow("node count beyond the file")
        << Damage([](QByteArray& b) { changeNumber<std::uint64_t>(b, F::kNodeCountAt, 1u << 30); })
        << "byte 0x28: the section of 1073741824 nodes at 0x1000 lies outside the file";
    QTest::newRow("text beyond the header")
        << Damage([](QByteArray& b) { changeNumber<std::uint32_t>(b, F::kTextsAt, 1u << 20); })
        << "byte 0x58: a text of 1048576 bytes runs past the header's end";
    // Bit 12 is 0x1000, the value the message must print as unknown.
    QTest::newRow("unknown flag") << Damage([](QByteArray& b) {
        changeNumber<std::uint32_t>(b, F::kFlagsAt, 1u << 12);
    }) << "byte 0x50: unknown flags 0x1000";
    // Node 0 is the first one, so its place is the start of the node section, 0x1000. The offset
    // 1u << 30 is printed as 0x40000000.
    QTest::newRow("name offset beyond the arena") << Damage([](QByteArray& b) {
        changeNode(b, 0, [](FolderNode& n) { n.setNameOffset(1u << 30); });
    }) << "byte 0x1000: node 0: name offset 0x40000000 lies beyond the name arena";
    // Nodes are stored in post-order, children before their folder, so node 0 is not the root;
    // here it is a file. A flag that belongs to folders must be refused on it.
    QTest::newRow("folder flags on a file") << Damage([](QByteArray& b) {
        changeNode(b, 0, [](FolderNode& n) { n.setFlags(FolderNode::kOtherDevice); });
    }) << "byte 0x1000: node 0: flags 0x10 do not fit a file";
    // The root's children are made to start at node 0, which already belongs to another folder's
    // block. The expected text leaves out the byte offset, as that depends on the root's index.
    QTest::newRow("child block overlapping another") << Damage([](QByteArray& b) {
        const std::uint64_t root = openBytes(b).scan.tree->root().index();
        changeNode(b, root, [](FolderNode& n) { n.firstChild = 0; });
    }) << "overlaps another folder's";
    // In post-order a folder's children have lower indices than the folder. A block that starts at
    // the folder itself would make it its own descendant, and a walk down the tree would not end.
    QTest::newRow("child block holding its folder") << Damage([](QByteArray& b) {
        const FolderItem mnt = openBytes(b).scan.tree->root().child(2);
        changeNode(b, mnt.index(), [&](FolderNode& n) { n.firstChild = mnt.index(); });
    }) << "does not lie below the folder";
    // The neighbouring case: the block starts one node after the folder, where only nodes written
    // later can be.
    QTest::newRow("child block above its folder") << Damage([](QByteArray& b) {
        const FolderItem mnt = openBytes(b).scan.tree->root().child(2);
        changeNode(b, mnt.index(), [&](FolderNode& n) { n.firstChild = mnt.index() + 1; });
    }) << "does not lie below the folder";
    QTest::newRow("LEB128 running off the arena") << Damage([](QByteArray& b) {
        // The root's index is read before any byte is changed, because openBytes gives no tree
        // once the file is damaged.
        const std::uint64_t root = openBytes(b).scan.tree->root().index();
        std::uint64_t arena = 0;
        std::memcpy(&arena, b.constData() + F::kArenaBytesAt, sizeof arena);
        // The high bit of a LEB128 byte says that another byte follows. The arena ends the file,
        // so setting that bit in the last byte and pointing the name at offset arena - 1 makes the
        // number continue past the end.
        b[b.size() - 1] = char(0x80);
        changeNode(b, root, [&](FolderNode& n) { n.setNameOffset(arena - 1); });
    }) << "runs past its name chunk or holds a broken number";
}

void TestBinaryScanFile::damagedFilesAreRefused()
{
    using Damage = std::function<void(QByteArray&)>;
    QFETCH(Damage, damage);
    QFETCH(QString, expected);
    const ScanFileResult read = m_files.open(m_files.write("every.json", everyKindExport()));
    QByteArray bytes = binaryBytes(*read.scan.tree, headerFor("/srv/root"));
    // The undamaged bytes must open, so that a refusal below can only come from the damage.
    QVERIFY(!openBytes(bytes).error);
    damage(bytes);
    const BinaryScanResult opened = openBytes(bytes);
    QVERIFY(opened.error);
    // An error must come without a tree, so that a caller cannot go on with a half-checked one.
    QVERIFY(!opened.scan.tree);
    const QString message = QString::fromStdString(opened.error->message());
    QVERIFY2(message.startsWith(QStringLiteral("damaged.dmscan: byte 0x")), qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The same through the opener, from a file that starts as the format does.
    if (expected.startsWith(QStringLiteral("byte 0x0:")))
        return;
    // The opener has to pass on the reader's own message; the text expected here is the same as
    // for the bytes in memory.
    const std::string file = m_files.write("damaged.dmscan", bytes);
    const ScanFileResult refused = m_files.open(file);
    QVERIFY(refused.error);
    QVERIFY(QString::fromStdString(refused.error->message()).contains(expected));
}

void TestBinaryScanFile::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QByteArray>("placeholder"); // a name in the file
    QTest::addColumn<QByteArray>("unsafe");      // what it becomes; null: its length goes to 0
    QTest::addColumn<QString>("expected");       // %1: the byte where the name starts
    // Each replacement is as long as its placeholder, such as "../" for "QsQ". The file keeps its
    // size and offsets, and the name is the only thing wrong with it.
    QTest::newRow("file ..") << QByteArray("QQ") << QByteArray("..")
                             << "entry name \"..\" at byte %1 is not a file name";
    QTest::newRow("file .") << QByteArray("Q") << QByteArray(".")
                            << "entry name \".\" at byte %1 is not a file name";
    QTest::newRow("folder ..") << QByteArray("FF") << QByteArray("..")
                               << "entry name \"..\" at byte %1 is not a file name";
    QTest::newRow("slash") << QByteArray("QsQ") << QByteArray("../")
                           << "entry name \"../\" at byte %1 holds \"/\"";
    // The explicit length keeps the bytes after the NUL, which would otherwise end the literal at
    // "Q". The message must show that byte escaped as \x00.
    QTest::newRow("NUL") << QByteArray("QnQ") << QByteArray("Q\0Q", 3)
                         << "entry name \"Q\\x00Q\" at byte %1 holds a NUL byte";
    QTest::newRow("empty") << QByteArray("Q") << QByteArray()
                           << "entry name \"\" at byte %1 is empty";
}

// A name that would lead out of its folder is refused wherever a binary file is read: opened
// in memory or from the file, read as events, and merged by the tool, which then leaves no
// output and no temporary file behind.
void TestBinaryScanFile::unsafeNamesAreRefused()
{
    QFETCH(QByteArray, placeholder);
    QFETCH(QByteArray, unsafe);
    QFETCH(QString, expected);
    // The export holds each placeholder once as a full name, and names with leading dots that must
    // stay acceptable.
    const ScanFileResult read = m_files.open(m_files.write(
        "names.json", "[1,2,{},\n[{\"name\":\"/srv/root\"},{\"name\":\"Q\"},{\"name\":\"QQ\"},"
                      "[{\"name\":\"FF\"},{\"name\":\"QsQ\"},{\"name\":\"QnQ\"}],"
                      "{\"name\":\"...\"},{\"name\":\".hidden\"},{\"name\":\"..x\"}]]"));
    QVERIFY(!read.error);
    QByteArray bytes = binaryBytes(*read.scan.tree, headerFor("/srv/root"));
    QVERIFY(!openBytes(bytes).error); // names that only start with dots are names

    // A name is stored after its length, which takes one byte for names this short. Searching for
    // both keeps "Q" (01 51) from matching inside "QQ" (02 51 51), and starting at 4096 skips the
    // header.
    const qsizetype length = bytes.indexOf(char(placeholder.size()) + placeholder, 4096);
    QVERIFY(length > 0);
    // Only the length is set to 0; the old name's byte stays where it was, so nothing after it
    // moves.
    if (unsafe.isNull())
        bytes[length] = 0;
    else
        bytes.replace(length + 1, unsafe.size(), unsafe);
    // The message counts from the name itself, one byte after its length.
    expected = expected.arg(length + 1);

    const BinaryScanResult inMemory = openBytes(bytes);
    QVERIFY(inMemory.error && !inMemory.scan.tree);
    QVERIFY2(QString::fromStdString(inMemory.error->message()).contains(expected),
             inMemory.error->message().c_str());
    // Each row gets a folder of its own, named after the row, so the listing at the end shows only
    // what this row's runs left behind.
    QDir folder(q(m_files.path(QTest::currentDataTag())));
    QVERIFY(folder.mkpath("."));
    const std::string file =
        m_files.write(std::string(QTest::currentDataTag()) + "/bad.dmscan", bytes);
    const BinaryScanResult mapped = BinaryScanReader::open(file);
    QVERIFY(mapped.error && !mapped.scan.tree);
    QVERIFY(QString::fromStdString(mapped.error->message()).contains(expected));
    ScanFileSummer summer;
    // Reading as events builds no tree, so the names have to be checked on this route too; the
    // returned error must be set.
    const auto events = BinaryScanReader::read(file, summer);
    QVERIFY(events && QString::fromStdString(events->message()).contains(expected));
    const ScanFileResult opened = m_files.open(file);
    QVERIFY(opened.error && !opened.scan.tree);
    for (const QString output : {"merged.json", "merged.dmscan"}) {
        QProcess merge;
        merge.start(QStringLiteral(DUNMARROW_SCAN),
                    {"--merge", q(file), "-o", folder.filePath(output)});
        QVERIFY(merge.waitForFinished(60000));
        QCOMPARE(merge.exitStatus(), QProcess::NormalExit);
        QCOMPARE(merge.exitCode(), 1);
        const QString error = QString::fromUtf8(merge.readAllStandardError());
        // The tool puts its own name and the file's path before the reader's message, so a user
        // who merges several files learns which one is at fault.
        QVERIFY2(error.startsWith("dunmarrow-scan: " + q(file) + ": byte 0x") &&
                     error.contains(expected),
                 qPrintable(error));
        // Hidden entries are listed too, so a temporary file with a leading dot would show up. The
        // check runs after each merge, and only the input may remain.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"bad.dmscan"});
    }
}

// The test needs no display, so a main function without a GUI application is enough.
QTEST_GUILESS_MAIN(TestBinaryScanFile)
#include "tst_binaryscanfile.moc"
