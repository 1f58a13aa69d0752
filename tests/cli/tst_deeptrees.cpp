// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChain.h"
#include "ScanFileOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDepth = 50000;

struct Run
{
    int exitCode = -1;
    QByteArray err;
};

Run scan(const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(DUNMARROW_SCAN, arguments);
    Run result;
    if (!process.waitForFinished(300000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = process.readAllStandardError();
    return result;
}

ScanFileResult open(const std::vector<std::string>& files)
{
    return openScanFiles(files, ScanFileMeasure{});
}

} // namespace

// Trees far deeper than a call stack could follow, through every way dunmarrow-scan reads
// and writes them: scanned, split and merged, exported as JSON and binary, compared and
// opened again. None may crash, and every output holds the whole tree.
class TestDeepTrees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mergesAndExportsADeepTree_data();
    void mergesAndExportsADeepTree();
    void comparesADeepTree();
    void makesThousandsOfFoldersBetweenParts();
    void cleanupTestCase();

private:
    [[nodiscard]] QString out(const QString& name) const { return m_out.filePath(name); }
    void expectWholeTree(const std::vector<std::string>& files);

    QTemporaryDir m_out;
    QString m_disk; // holds the chain; removed by rm, which takes any depth
    QString m_top;
    ScanFileResult m_single;
};

void TestDeepTrees::initTestCase()
{
    QVERIFY(m_out.isValid());
    // Memory-backed where there is such a place: a journal makes 50,000 folders slow.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir disk(shm ? QStringLiteral("/dev/shm/tst_deeptrees-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/tst_deeptrees-XXXXXX"));
    QVERIFY(disk.isValid());
    disk.setAutoRemove(false);
    m_disk = disk.path();
    m_top = disk.filePath(QStringLiteral("top"));
    QVERIFY(makeFolderChain(QFile::encodeName(m_top), kDepth, 1000));
    const Run single = scan({"-o", out("single.json"), m_top});
    QVERIFY2(single.exitCode == 0, single.err.constData());
    m_single = open({out("single.json").toStdString()});
    QVERIFY(!m_single.error);
    QCOMPARE(m_single.scan.tree->nodeCount(), std::size_t(kDepth + 1 + kDepth / 1000));
    // The parts: everything but top/d, and top/d, binary; its JSON export made from that.
    const Run rest = scan({"--exclude-path", m_top + "/d", "-o", out("rest.json"), m_top});
    QVERIFY2(rest.exitCode == 0, rest.err.constData());
    const Run part = scan({"--format", "binary", "-o", out("part.bin"), m_top + "/d"});
    QVERIFY2(part.exitCode == 0, part.err.constData());
    const Run exported = scan({"--merge", out("part.bin"), "-o", out("part.json")});
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
}

// Each file (or files read as one) holds the tree the single scan found.
void TestDeepTrees::expectWholeTree(const std::vector<std::string>& files)
{
    const ScanFileResult result = open(files);
    QVERIFY2(!result.error, result.error ? result.error->message().c_str() : "");
    QCOMPARE(result.scan.rootPath(), m_top.toStdString());
    QCOMPARE(result.scan.tree->nodeCount(), m_single.scan.tree->nodeCount());
    QCOMPARE(result.scan.tree->root().size(), m_single.scan.tree->root().size());
}

void TestDeepTrees::mergesAndExportsADeepTree_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("format");
    QTest::newRow("JSON part, JSON out") << "part.json"
                                         << "json";
    QTest::newRow("binary part, JSON out") << "part.bin"
                                           << "json";
    QTest::newRow("binary part, binary out") << "part.bin"
                                             << "binary";
}

void TestDeepTrees::mergesAndExportsADeepTree()
{
    QFETCH(QString, part);
    QFETCH(QString, format);
    const QString merged = out("merged." + format);
    const Run run =
        scan({"--merge", out("rest.json"), out(part), "--format", format, "-o", merged});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    expectWholeTree({merged.toStdString()});
    // The app reads the parts as one too.
    expectWholeTree({out("rest.json").toStdString(), out(part).toStdString()});
}

// Compared with an older scan of it (read from binary: reading JSON into a tree is what
// expectWholeTree() does), the deep tree has its counterpart at every level.
void TestDeepTrees::comparesADeepTree()
{
    const Run run = scan({"--compare", out("part.bin"), "-o", out("now.json"), m_top + "/d"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const ScanFileResult now = open({out("now.json").toStdString()});
    QVERIFY2(!now.error, now.error ? now.error->message().c_str() : "");
    QCOMPARE(now.scan.tree->nodeCount(), m_single.scan.tree->nodeCount() - 2); // top, top/f
}

// A part whose root lies 30,000 folders below the other's: every folder between is made.
void TestDeepTrees::makesThousandsOfFoldersBetweenParts()
{
    const QByteArray header = R"([1,2,{"progname":"t","progver":"1","timestamp":1},)";
    QFile outer(out("outer.json"));
    QVERIFY(outer.open(QIODevice::WriteOnly));
    outer.write(header + R"([{"name":"/x"}]])");
    outer.close();
    QFile inner(out("inner.json"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write(header + R"([{"name":"/x)" + QByteArray("/a").repeated(30000) +
                R"("},{"name":"f","asize":5}]])");
    inner.close();
    const Run run = scan({"--merge", out("outer.json"), out("inner.json"), "-o", out("made.json")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const ScanFileResult made = open({out("made.json").toStdString()});
    QVERIFY2(!made.error, made.error ? made.error->message().c_str() : "");
    QCOMPARE(made.scan.tree->nodeCount(), std::size_t(30002)); // /x, 30,000 folders, f
    QCOMPARE(made.scan.tree->root().size(), 5);
}

void TestDeepTrees::cleanupTestCase()
{
    if (!m_disk.isEmpty())
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_disk}), 0);
}

QTEST_GUILESS_MAIN(TestDeepTrees)
#include "tst_deeptrees.moc"
