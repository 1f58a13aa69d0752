// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildTestRun.h"
#include "FixtureTree.h"
#include "FolderScanner.h"
#include "NcduJsonWriter.h"
#include "ScanFileFixture.h"
#include "StreamingExport.h"

#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kTimestamp = 1700000000;
constexpr std::int64_t kDataTime = 1700000000 + 86'400 - 7;

// The export with each "mtime" cut to its day, as the tree keeps it.
std::string toTheDay(const std::string& json)
{
    return mtimesToTheDay(QByteArray::fromStdString(json)).toStdString();
}

// The export as the tree-building scan writes it; "absent" when there is no tree.
std::string exportOfTree(const std::string& folder, const ScanOptions& options)
{
    SilentScanObserver silent;
    const auto tree = scanFolder(folder, silent, options);
    if (!tree)
        return "absent";
    std::FILE* out = std::tmpfile();
    const bool written = NcduJsonWriter(out).write(*tree, folder, kTimestamp, options);
    std::string text = written ? contentOf(out) : "not written";
    std::fclose(out);
    return text;
}

// The export written while the walk goes; "absent" when the walk kept no root.
std::string exportOfStream(const std::string& folder, const ScanOptions& options)
{
    SilentScanObserver silent;
    StreamingExport sink(silent, folder, options);
    if (const std::string error = sink.open(QDir::tempPath().toStdString()); !error.empty())
        return error;
    if (!streamFolder(folder, sink, options) || !sink.complete())
        return "absent";
    std::FILE* out = std::tmpfile();
    const bool written = sink.writeTo(out, kTimestamp);
    std::string text = written ? contentOf(out) : "not written";
    std::fclose(out);
    return text;
}

// Every kind of entry the export records: hard links, links to folders and to an ancestor,
// a pipe, a sparse file, an empty folder, names that need escapes, a deep chain, entries
// an exclude pattern leaves out.
void buildMixedTree(const FixtureTree& tree)
{
    tree.folder("a");
    tree.file("a/data", 3000);
    // A time late in its day: a tree keeps only the day, an export the second.
    const struct timespec times[2] = {{kDataTime, 0}, {kDataTime, 0}};
    QVERIFY(::utimensat(AT_FDCWD, tree.path("a/data").c_str(), times, AT_SYMLINK_NOFOLLOW) == 0);
    tree.file("a/sparse", 10 << 20);
    tree.folder("b");
    tree.file("b/shared", 7000);
    QVERIFY(::link(tree.path("b/shared").c_str(), tree.path("a/shared").c_str()) == 0);
    tree.link("a", "toA");
    tree.link("..", "b/up");
    tree.link("missing", "dangling");
    QVERIFY(::mkfifo(tree.path("pipe").c_str(), 0644) == 0);
    tree.folder("empty");
    tree.folder("q\"\\\n\x01\xff");
    tree.file("q\"\\\n\x01\xff/caf\xc3\xa9", 12);
    tree.file("x.tmp", 200);
    tree.folder("cache.tmp");
    tree.file("cache.tmp/big", 5000);
    tree.folder("deep");
    tree.chain("deep", 150, "d", 1);
}

} // namespace

// The export written as the walk goes holds exactly the bytes the export of the finished
// tree holds, under every measure and thread count, and leaves out what the walk drops.
class TestStreamingExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void equalsTheTreesExport_data();
    void equalsTheTreesExport();
    void dropsAFailedFolderAlreadyWritten();
    void cutsADroppedFolderBeyondItsBuffer();
    void hasNothingForAFolderNotScanned();

private:
    FixtureTree m_fixture;
};

void TestStreamingExport::initTestCase()
{
    buildMixedTree(m_fixture);
}

void TestStreamingExport::equalsTheTreesExport_data()
{
    QTest::addColumn<ScanOptions>("options");
    for (const unsigned threads : {1u, 2u, 8u}) {
        for (int bits = 0; bits < 16; ++bits) {
            ScanOptions options;
            options.followLinks = bits & 1;
            options.hardLinksOnce = bits & 2;
            options.diskUsage = bits & 4;
            options.oneFileSystem = bits & 8;
            options.threads = threads;
            QTest::addRow("%u threads, %s %s %s %s", threads, bits & 1 ? "-L" : "-P",
                          bits & 2 ? "once" : "every", bits & 4 ? "disk" : "apparent",
                          bits & 8 ? "-x" : "all")
                << options;
        }
        ScanOptions excluding;
        excluding.excludePatterns = {"*.tmp", "d"};
        excluding.threads = threads;
        QTest::addRow("%u threads, excluding", threads) << excluding;
    }
}

void TestStreamingExport::equalsTheTreesExport()
{
    QFETCH(ScanOptions, options);
    const std::string streamed = exportOfStream(m_fixture.root(), options);
    QVERIFY(streamed.size() > 1000);
    // The walk knows each time to the second, and the export keeps it.
    QVERIFY(streamed.find(",\"mtime\":" + std::to_string(kDataTime) + "}") != std::string::npos);
    QCOMPARE(toTheDay(streamed), exportOfTree(m_fixture.root(), options));
}

void TestStreamingExport::dropsAFailedFolderAlreadyWritten()
{
    RUN_AS_UNPRIVILEGED_CHILD();
    // A folder that lists but cannot be searched fails as a whole after its own record and
    // its subfolders' went out; one that cannot be opened fails before. By either measure
    // both stay with their own figures and a read-error mark, as the tree keeps them.
    FixtureTree tree;
    tree.folder("kept");
    tree.file("kept/f", 10);
    tree.folder("locked");
    tree.file("locked/f", 20);
    tree.folder("locked/sub");
    tree.mode("locked", 0644);
    tree.folder("closed");
    tree.mode("closed", 0);
    for (const unsigned threads : {1u, 2u}) {
        for (const bool diskUsage : {false, true}) {
            ScanOptions options;
            options.threads = threads;
            options.diskUsage = diskUsage;
            const std::string streamed = exportOfStream(tree.root(), options);
            QVERIFY(streamed.find("\"kept\"") != std::string::npos);
            QVERIFY(streamed.find("\"sub\"") == std::string::npos);
            for (const char* name : {"locked", "closed"}) {
                const std::size_t at = streamed.find("\"" + std::string(name) + "\"");
                QVERIFY2(at != std::string::npos, name);
                const std::size_t end = streamed.find('}', at);
                QVERIFY2(streamed.substr(at, end - at).find("\"read_error\":true") !=
                             std::string::npos,
                         name);
            }
            QCOMPARE(toTheDay(streamed), exportOfTree(tree.root(), options));
        }
    }
    tree.mode("closed", 0755);
}

void TestStreamingExport::cutsADroppedFolderBeyondItsBuffer()
{
    // Two exports by the same reports, one with a folder of two megabytes of records that
    // the walk then drops: the spool is cut back past what it had written out.
    const auto exportWith = [](bool droppedFolder) {
        SilentScanObserver silent;
        StreamingExport sink(silent, "/r", {});
        if (!sink.open(QDir::tempPath().toStdString()).empty())
            return std::string("no spool");
        const std::string name(200, 'n');
        sink.folderOpened("r", {4096, 4096}, std::nullopt, std::nullopt, false);
        sink.fileAdded("first", {1, 512}, nullptr, false, false, std::nullopt);
        if (droppedFolder) {
            sink.folderOpened("gone", {4096, 4096}, std::nullopt, std::nullopt, false);
            for (int i = 0; i < 10'000; ++i)
                sink.fileAdded(name, {1, 512}, nullptr, false, false, std::nullopt);
            sink.folderDropped();
        }
        sink.fileAdded("last", {2, 512}, nullptr, false, false, std::nullopt);
        sink.folderClosed(3);
        std::FILE* out = std::tmpfile();
        std::string text = sink.writeTo(out, kTimestamp) ? contentOf(out) : "not written";
        std::fclose(out);
        return text;
    };
    const std::string expected = exportWith(false);
    QVERIFY(expected.ends_with("[{\"name\":\"/r\",\"asize\":4096,\"dsize\":4096},\n{\"name\":"
                               "\"first\",\"asize\":1,\"dsize\":512},\n{\"name\":\"last\","
                               "\"asize\":2,\"dsize\":512}]]\n"));
    QCOMPARE(exportWith(true), expected);
}

void TestStreamingExport::hasNothingForAFolderNotScanned()
{
    QCOMPARE(exportOfStream(m_fixture.path("missing"), {}), std::string("absent"));
    QCOMPARE(exportOfStream("/proc", {}), std::string("absent"));
}

QTEST_GUILESS_MAIN(TestStreamingExport)
#include "tst_streamingexport.moc"
