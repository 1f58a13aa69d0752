// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"
#include "FolderScanner.h"
#include "ScanFileFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// Runs a program to its end; its standard output, or a null array when it failed.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    const QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

QString qPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The first number of a line such as "1234\t/path" (du) or "1234 /path" (gdu).
std::int64_t leadingNumber(const QByteArray& output)
{
    return output.trimmed().split('\t').first().split(' ').first().toLongLong();
}

// Every entry's path below `item` with its modification day, in listing order.
QStringList daysBelow(const FolderItem& item, const QString& path = {})
{
    QStringList days{path + u'=' + QString::number(item.modifiedDay())};
    for (const FolderItem& child : item.children())
        days += daysBelow(child, path + u'/' + child.name());
    return days;
}

} // namespace

class TestScanFileRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scanToolFileOpensAsTheScan();
    void ncduFileOpensWithItsTotals_data();
    void ncduFileOpensWithItsTotals();
    void gduFileOpensWithItsTotals_data();
    void gduFileOpensWithItsTotals();

private:
    FixtureTree m_tree;
    ScanFileFixture m_files;
};

// Names with quotes, backslashes, control bytes and bytes that are not UTF-8; sparse and
// empty files; nested folders; two names of one file.
void TestScanFileRoundTrip::initTestCase()
{
    m_tree.folder("sub");
    m_tree.folder("sub/deeper");
    m_tree.folder("empty");
    m_tree.file("plain.txt", 5000);
    m_tree.file("zero", 0);
    m_tree.file("q\"uote\\back", 17);
    m_tree.file("ctl\x01\ttab\nline", 3);
    m_tree.file("latin\xe9\xff", 11);
    m_tree.file("sub/deeper/big.bin", 3'000'000);
    m_tree.file("sub/one", 1);
    m_tree.link("plain.txt", "sub/link");
    QVERIFY(::link(m_tree.path("plain.txt").c_str(), m_tree.path("sub/hard").c_str()) == 0);
    // Some allocated blocks too, so apparent size and disk usage differ in both directions.
    QFile dense(qPath(m_tree.path("sub/dense")));
    QVERIFY(dense.open(QIODevice::WriteOnly));
    dense.write(QByteArray(20000, 'x'));
}

void TestScanFileRoundTrip::scanToolFileOpensAsTheScan()
{
    SilentScanObserver observer;
    const auto scanned = scanFolder(m_tree.root(), observer);
    QVERIFY(scanned);
    const std::string file = m_files.path("tool.json");
    QVERIFY(
        !run(QStringLiteral(DUNMARROW_SCAN), {"-o", qPath(file), qPath(m_tree.root())}).isNull());
    const ScanFileResult opened = m_files.open(file);
    QVERIFY2(!opened.error, opened.error ? opened.error->message().c_str() : "");
    QCOMPARE(outline(opened.scan.tree->root()), outline(scanned->root()));
    QCOMPARE(opened.scan.rootPath(), m_tree.root());
    // The days travel as "mtime"; every entry has one.
    const QStringList days = daysBelow(scanned->root());
    QCOMPARE(daysBelow(opened.scan.tree->root()), days);
    QVERIFY(!days.join(u',').contains(QStringLiteral("=0")));
}

void TestScanFileRoundTrip::ncduFileOpensWithItsTotals_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("duOptions");
    QTest::newRow("disk usage") << int(ScanFileMeasure::Size::disk) << QStringList{"-sB1"};
    QTest::newRow("apparent size") << int(ScanFileMeasure::Size::apparent) << QStringList{"-sb"};
}

// ncdu shows no totals outside its screen; they are du's (both count links once and
// folders' own blocks), which is the reference here.
void TestScanFileRoundTrip::ncduFileOpensWithItsTotals()
{
    QFETCH(int, size);
    QFETCH(QStringList, duOptions);
    if (QStandardPaths::findExecutable("ncdu").isEmpty())
        QSKIP("ncdu is not installed");
    const std::string file = m_files.path("ncdu.json");
    QVERIFY(!run("ncdu", {"-0", "-o", qPath(file), qPath(m_tree.root())}).isNull());
    const std::int64_t total = leadingNumber(run("du", duOptions << qPath(m_tree.root())));
    ScanFileMeasure measure{ScanFileMeasure::Size(size), true, true};
    const ScanFileResult opened = m_files.open(file, measure);
    QVERIFY2(!opened.error, opened.error ? opened.error->message().c_str() : "");
    QCOMPARE(opened.scan.tree->root().size(), total);
    QCOMPARE(opened.scan.tree->nodeCount(),
             m_files.open(m_files.path("tool.json")).scan.tree->nodeCount());
}

void TestScanFileRoundTrip::gduFileOpensWithItsTotals_data()
{
    ncduFileOpensWithItsTotals_data();
}

// gdu reports the totals of a file it reads, without a screen.
void TestScanFileRoundTrip::gduFileOpensWithItsTotals()
{
    QFETCH(int, size);
    if (QStandardPaths::findExecutable("gdu").isEmpty())
        QSKIP("gdu is not installed");
    const std::string file = m_files.path("gdu.json");
    QVERIFY(!run("gdu", {"-n", "-p", "-o", qPath(file), qPath(m_tree.root())}).isNull());
    QStringList report{"-n", "-p", "-s", "--no-prefix", "-f", qPath(file)};
    if (ScanFileMeasure::Size(size) == ScanFileMeasure::Size::apparent)
        report << "-a";
    const std::int64_t total = leadingNumber(run("gdu", report));
    // gdu's own totals count a file at each of its names.
    ScanFileMeasure measure{ScanFileMeasure::Size(size), false, true};
    const ScanFileResult opened = m_files.open(file, measure);
    QVERIFY2(!opened.error, opened.error ? opened.error->message().c_str() : "");
    QCOMPARE(opened.scan.tree->root().size(), total);
}

QTEST_GUILESS_MAIN(TestScanFileRoundTrip)
#include "tst_scanfileroundtrip.moc"
