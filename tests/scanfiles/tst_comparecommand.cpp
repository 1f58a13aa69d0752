// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runScan(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(DUNMARROW_SCAN), arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString qPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

// `dunmarrow-scan --compare OLD FOLDER` and the atomic writing of `-o FILE`.
class TestCompareCommand : public QObject
{
    Q_OBJECT

private slots:
    void printsLargestChanges();
    void namesUnreadableOlderFileAndStillWrites();
    void outputIsReplacedWhole();
};

void TestCompareCommand::printsLargestChanges()
{
    FixtureTree tree;
    tree.folder("logs");
    tree.folder("cache");
    tree.file("logs/app.log", 1000);
    tree.file("cache/blob", 300);
    tree.file("same", 50);
    const QTemporaryDir scans;
    const QString old = scans.filePath("old.json");
    QCOMPARE(runScan({"-o", old, qPath(tree.root())}).exitCode, 0);
    tree.file("logs/app.log", 5000);
    tree.file("logs/new.log", 2000);
    QCOMPARE(QProcess::execute("rm", {"-r", qPath(tree.path("cache"))}), 0);

    const Run run = runScan({"--compare", old, qPath(tree.root())});
    QCOMPARE(run.exitCode, 0);
    const std::string root = tree.root();
    QCOMPARE(run.out, QByteArray::fromStdString(
                          "Change of " + root +
                          ": +5.70 KB (was 1.35 KB, now 7.05 KB); 3 grown, 0 shrunk, 1 new, "
                          "1 removed\n"
                          "    +6.00 KB  grown    " +
                          root +
                          "/logs\n"
                          "    +4.00 KB  grown    " +
                          root +
                          "/logs/app.log\n"
                          "    +2.00 KB  new      " +
                          root +
                          "/logs/new.log\n"
                          "      -300 B  removed  " +
                          root + "/cache\n"));
    QCOMPARE(run.err, QByteArray());
}

void TestCompareCommand::namesUnreadableOlderFileAndStillWrites()
{
    FixtureTree tree;
    const QString output = qPath(tree.path("new.json"));
    const Run run =
        runScan({"--compare=" + qPath(tree.path("none.json")), "-o", output, qPath(tree.root())});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray::fromStdString("dunmarrow-scan: " + tree.path("none.json") +
                                                ": No such file or directory\n"));
    QCOMPARE(run.out, QByteArray());
    // The new scan is still written, so the next run has something to compare with.
    QVERIFY(QFile::exists(output));
}

// The new file appears whole under its name, and nothing else is left in the folder.
void TestCompareCommand::outputIsReplacedWhole()
{
    FixtureTree tree;
    tree.folder("out");
    tree.folder("data");
    tree.file("data/f", 10);
    const QString output = qPath(tree.path("out/scan.json"));
    QFile previous(output);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();
    QCOMPARE(runScan({"-o", output, qPath(tree.path("data"))}).exitCode, 0);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QVERIFY(previous.readAll().startsWith("[1,2,"));
    QCOMPARE(QDir(qPath(tree.path("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"scan.json"});
}

QTEST_GUILESS_MAIN(TestCompareCommand)
#include "tst_comparecommand.moc"
