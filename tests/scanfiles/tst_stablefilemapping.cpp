// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryScanFixture.h"
#include "ScanFileSummary.h"
#include "StableFileMapping.h"

#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace BinaryScanFixture;

namespace {

// An export of `folders` folders of `files` files each, with names long enough that the
// name arena spans several pages.
QByteArray wideExport(int folders, int files)
{
    QByteArray json = "[1,2,{},\n[{\"name\":\"/srv/wide\"}";
    for (int folder = 0; folder < folders; ++folder) {
        json += ",\n[{\"name\":\"folder-" + QByteArray::number(folder) + "\"}";
        for (int file = 0; file < files; ++file)
            json += ",{\"name\":\"file-with-a-longer-name-" + QByteArray::number(file) +
                    "\",\"asize\":" + QByteArray::number(folder * files + file) + "}";
        json += "]";
    }
    return json + "]]\n";
}

// Runs `change` in a shell of its own, as another program changing the file would, with
// %1 standing for `file` and %2 for `other`.
void runOther(QString change, const std::string& file, const std::string& other)
{
    change.replace("%1", QFile::decodeName(QByteArray::fromStdString(file)))
        .replace("%2", QFile::decodeName(QByteArray::fromStdString(other)));
    QProcess process;
    process.start("sh", {"-c", change});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
}

// Events that run `change` once, after `after` entries, and count on.
class ChangingReader final : public ScanFileEvents
{
public:
    ChangingReader(int after, std::function<void()> change)
        : m_after(after), m_change(std::move(change))
    {
    }
    bool header(const ScanFileHeader&) override { return true; }
    bool beginFolder(const ScanFileEntry&) override { return count(); }
    bool entry(const ScanFileEntry&) override { return count(); }
    bool endFolder() override { return true; }
    [[nodiscard]] int entries() const { return m_entries; }

private:
    bool count()
    {
        if (++m_entries == m_after)
            m_change();
        return true;
    }
    int m_after;
    std::function<void()> m_change;
    int m_entries = 0;
};

} // namespace

// A binary scan file that another program truncates, rewrites in place or extends while it
// is open: the tree keeps the bytes it had (no SIGBUS, no structure changing under it), and
// reading its events fails with a clear message where a lease told of the change.
class TestStableFileMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeKeepsItsBytes_data();
    void treeKeepsItsBytes();
    void readingStopsWhenTheFileChanges_data();
    void readingStopsWhenTheFileChanges();
    void onlyTheChangedFileIsTold();

private:
    ScanFileFixture m_files;
    QByteArray m_bytes; // a binary file of about 6,000 entries
    QByteArray m_other; // another one, of another structure
};

void TestStableFileMapping::initTestCase()
{
    const ScanFileResult wide = m_files.open(m_files.write("wide.json", wideExport(30, 200)));
    const ScanFileResult other = m_files.open(m_files.write("other.json", wideExport(7, 90)));
    QVERIFY(!wide.error && !other.error);
    m_bytes = binaryBytes(*wide.scan.tree,
                          {"/srv/wide", "host", "test", 1700000000, false, std::nullopt});
    m_other = binaryBytes(*other.scan.tree,
                          {"/srv/other", "host", "test", 1700000000, false, std::nullopt});
    QVERIFY(m_bytes.size() > 5 * 4096);
}

void TestStableFileMapping::treeKeepsItsBytes_data()
{
    QTest::addColumn<QString>("change"); // %1: the open file, %2: another scan file
    QTest::addColumn<bool>("leased");    // false: a writer holds the file open at open
    for (const bool leased : {true, false}) {
        const char* how = leased ? "leased" : "copied at open";
        // truncate(1) opens without waiting, so it fails while the lease is being given up;
        // once more, it finds none.
        QTest::addRow("truncated, %s", how)
            << "until truncate -s 8192 %1 2>/dev/null; do sleep 0.01; done" << leased;
        QTest::addRow("cut by dd, %s", how)
            << "dd if=/dev/null of=%1 bs=8192 seek=1 status=none" << leased;
        QTest::addRow("emptied, %s", how) << ": > %1" << leased;
        QTest::addRow("replaced in place, %s", how) << "cp %2 %1" << leased;
        QTest::addRow("written over, %s", how)
            << "dd if=/dev/zero of=%1 bs=4096 count=3 conv=notrunc status=none" << leased;
        QTest::addRow("extended, %s", how) << "printf x >> %1" << leased;
    }
}

// The whole tree reads as before after the change; its events then stop with the message,
// where the change was told (a copy made at open never changes).
void TestStableFileMapping::treeKeepsItsBytes()
{
    QFETCH(QString, change);
    QFETCH(bool, leased);
    const std::string file = m_files.write("open.dmscan", m_bytes);
    const std::string other = m_files.write("other.dmscan", m_other);
    const std::string expected = outline(openBytes(m_bytes).scan.tree->root());
    BinaryScanResult opened;
    {
        // A file open for writing anywhere can be given no lease.
        const int writer = leased ? -1 : ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        opened = BinaryScanReader::open(file);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY2(!opened.error, opened.error ? opened.error->message().c_str() : "");
    QCOMPARE(opened.scan.file->copiedAtOpen(), !leased);
    runOther(change, file, other);
    QCOMPARE(outline(opened.scan.tree->root()), expected);
    QCOMPARE(opened.scan.file->changed(), leased);
    ScanFileSummer summer;
    const auto error = BinaryScanReader::walk(opened.scan, file, summer);
    if (leased) {
        QVERIFY(error);
        QCOMPARE(error->message(), file + ": the scan file changed while it was open");
    } else {
        QVERIFY(!error);
    }
}

void TestStableFileMapping::readingStopsWhenTheFileChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("truncated") << "dd if=/dev/null of=%1 bs=8192 seek=1 status=none";
    QTest::newRow("replaced in place") << "cp %2 %1";
}

// Cut or rewritten in the middle of reading its events: reading stops right after with the
// message, and no event came from the changed bytes.
void TestStableFileMapping::readingStopsWhenTheFileChanges()
{
    QFETCH(QString, change);
    const std::string file = m_files.write("read.dmscan", m_bytes);
    const std::string other = m_files.write("other.dmscan", m_other);
    ChangingReader reader(1000, [&] { runOther(change, file, other); });
    const auto error = BinaryScanReader::read(file, reader);
    QVERIFY(error);
    QCOMPARE(error->message(), file + ": the scan file changed while it was open");
    QCOMPARE(reader.entries(), 1000);
}

// Several files open at once: a change to one tells that one only, and the others read on.
void TestStableFileMapping::onlyTheChangedFileIsTold()
{
    std::vector<std::string> files;
    std::vector<BinaryScanResult> opened;
    for (int index = 0; index < 3; ++index) {
        files.push_back(m_files.write("many-" + std::to_string(index) + ".dmscan", m_bytes));
        opened.push_back(BinaryScanReader::open(files.back()));
        QVERIFY(!opened.back().error);
    }
    runOther("cp %2 %1", files[1], m_files.write("other.dmscan", m_other));
    const std::string expected = outline(openBytes(m_bytes).scan.tree->root());
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(opened[index].scan.file->changed(), index == 1);
        QCOMPARE(outline(opened[index].scan.tree->root()), expected);
        ScanFileSummer summer;
        const auto error = BinaryScanReader::walk(opened[index].scan, files[index], summer);
        QCOMPARE(error.has_value(), index == 1);
    }
    opened.clear(); // the leases are given back: the files may be written at once
    runOther("truncate -s 0 %1", files[0], {});
}

QTEST_GUILESS_MAIN(TestStableFileMapping)
#include "tst_stablefilemapping.moc"
