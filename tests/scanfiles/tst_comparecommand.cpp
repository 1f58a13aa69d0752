// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the scan program as a child process on small folders built on disk and checks its exit
// code, output and error text when it compares a folder with an older scan file or replaces its
// output file. Each test first gets an older file, from the program itself, from ncdu or gdu, or
// written by hand, and then starts the comparing run through runScan. The order matters where
// changes are expected: the older file has to exist before the folder is altered. Expected texts
// are compared exactly, so a change of wording or rounding in the program shows up here.
struct Run
{
    // Stays -1 when the program did not start, did not end in time or crashed, so such a run
    // matches neither the 0 nor the 1 that the tests expect.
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
    // Both streams are read even after a failed run, so that a test can show them in its message.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString qPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// A folder with what the measures treat differently: files with data, a sparse file, a
// file with two names in two folders, a link to a file, an empty folder and, where
// `folderLink`, a link to a folder (which ncdu and gdu never follow).
void fillFixture(const FixtureTree& tree, bool folderLink)
{
    tree.folder("a");
    tree.folder("a/b");
    tree.folder("c");
    tree.folder("empty");
    // The folder's path follows the script as an argument and reaches it as $0, so the shell never
    // parses it as code. The steps are joined by &&, so a failing one makes the exit code non-zero
    // and fails the comparison with 0.
    QCOMPARE(QProcess::execute("sh", {"-c",
                                      "head -c 3000 /dev/urandom >\"$0/a/data\" && "
                                      "head -c 9000 /dev/urandom >\"$0/a/b/shared\" && "
                                      "ln \"$0/a/b/shared\" \"$0/c/shared\" && "
                                      "ln -s ../a/data \"$0/c/toData\"",
                                      qPath(tree.root())}),
             0);
    // This file has an apparent size of 1 MiB but little or no data on disk, so the two size
    // measures give clearly different results for it.
    tree.file("c/sparse", 1 << 20);
    if (folderLink)
        tree.link("a", "toA");
}

// The older file of `tree` by `source` ("own", "ncdu", "gdu") with the measure `options`;
// an error text, or nothing.
QString writeOlder(const QString& source, const QStringList& options, const QString& file,
                   const QString& root)
{
    // Of the measure options, only -x is passed on to ncdu and gdu. The others decide how the
    // figures are counted, which the comparing run applies when it reads the file.
    const bool oneFs = options.contains("-x");
    QStringList command;
    if (source == "own")
        command << DUNMARROW_SCAN << options << "-o" << file;
    else
        command << source << "-o" << file;
    if (source != "own" && oneFs)
        command << "-x";
    QProcess process;
    // The program name is the first element and everything after it is an argument; the folder to
    // scan comes last for all three programs.
    process.start(command.first(), command.mid(1) << root);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return command.join(' ') + ": " + process.readAllStandardError();
    // An empty text means success, which the caller tests with isEmpty().
    return {};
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
    void unchangedFolderComparesEqual_data();
    void unchangedFolderComparesEqual();
    void refusesWhatOlderFileLacks_data();
    void refusesWhatOlderFileLacks();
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
    // From here on the folder differs from old.json: one file grows from 1000 to 5000 bytes, one
    // of 2000 is added, and a folder with 300 is removed.
    tree.file("logs/app.log", 5000);
    tree.file("logs/new.log", 2000);
    QCOMPARE(QProcess::execute("rm", {"-r", qPath(tree.path("cache"))}), 0);

    const Run run = runScan({"--compare", old, qPath(tree.root())});
    QCOMPARE(run.exitCode, 0);
    const std::string root = tree.root();
    // Before, the files add up to 1000 + 300 + 50 = 1350 bytes, afterwards to 5000 + 2000 + 50 =
    // 7050, a change of +5700; 1 KB is 1000 bytes here. Grown are the scanned folder, logs and
    // app.log. The removed folder counts once, without its file, and the unchanged file is not
    // listed. The lines run from the largest change to the smallest.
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
    // This is the form with an equals sign; the other tests pass the older file as a separate
    // argument.
    const Run run =
        runScan({"--compare=" + qPath(tree.path("none.json")), "-o", output, qPath(tree.root())});
    // The run counts as failed because the comparison could not be made, even though the new scan
    // is written.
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
    // Gives the run something to replace: if the old text survived, the check for the start of an
    // export would fail.
    previous.write("previous");
    previous.close();
    QCOMPARE(runScan({"-o", output, qPath(tree.path("data"))}).exitCode, 0);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QVERIFY(previous.readAll().startsWith("[1,2,"));
    // Listing hidden files as well makes a leftover temporary file with a leading dot visible.
    QCOMPARE(QDir(qPath(tree.path("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"scan.json"});
}

void TestCompareCommand::unchangedFolderComparesEqual_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    for (const char* source : {"own", "ncdu", "gdu"}) {
        // Each bit switches one option, which gives 16 combinations for each of the three sources.
        // For example, bits = 5 has bits 1 and 4 set and gives "-L --disk-usage", while 0 gives
        // "-P --apparent-size".
        for (int bits = 0; bits < 16; ++bits) {
            QStringList options{bits & 1 ? "-L" : "-P"};
            if (bits & 2)
                options << "--hard-links-once";
            options << (bits & 4 ? "--disk-usage" : "--apparent-size");
            if (bits & 8)
                options << "-x";
            QTest::addRow("%s %s", source, qPrintable(options.join(' '))) << source << options;
        }
    }
}

// Whoever wrote the older file, it is read with the new scan's measures: no change.
void TestCompareCommand::unchangedFolderComparesEqual()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    // ncdu and gdu are optional on the test machine; without them their rows are skipped and do
    // not fail.
    if (source != "own" && QStandardPaths::findExecutable(source).isEmpty())
        QSKIP(qPrintable(source + " is not installed (scripts/lib.sh lists it)"));
    FixtureTree tree;
    // The link to a folder is added only when the program itself writes the older file. With -L
    // the new scan would follow it, and a file by the other tools could not match.
    fillFixture(tree, source == "own");
    const QTemporaryDir scans;
    const QString old = scans.filePath("old.json");
    const QString failure = writeOlder(source, options, old, qPath(tree.root()));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run run = runScan(QStringList(options) << "--compare" << old << qPath(tree.root()));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // One line with its line break splits into two parts, the second one empty. A size of 2
    // therefore means that no changed entry is listed below the headline.
    QVERIFY2(lines.size() == 2 && lines.at(0).endsWith("; 0 grown, 0 shrunk, 0 new, 0 removed") &&
                 lines.at(0).contains(": 0 B (was "),
             run.out.constData());
}

void TestCompareCommand::refusesWhatOlderFileLacks_data()
{
    QTest::addColumn<QByteArray>("older");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("problem");
    // ROOT stands for the folder's path, which is known only at run time; the test puts it in
    // before writing the file.
    QTest::newRow("no dsize")
        << QByteArray("[1,0,{},[{\"name\":\"ROOT\",\"asize\":4096},{\"name\":\"f\",\"asize\":10}]]")
        << QStringList{"--disk-usage"}
        << QByteArray("records no disk usage (\"dsize\"), so sizes by disk usage cannot be "
                      "compared; compare by apparent size instead\n");
    // The file has its disk usage but a marked hard link without an inode, so only counting links
    // once is impossible.
    QTest::newRow("no ino")
        << QByteArray("[1,2,{},[{\"name\":\"ROOT\"},{\"name\":\"f\",\"asize\":10,"
                      "\"dsize\":4096,\"hlnkc\":true}]]")
        << QStringList{"--hard-links-once"}
        << QByteArray("records files with several names without their inode (\"ino\"), so they "
                      "cannot be counted once; compare with each name counted\n");
}

// Missing figures would read as 0 and show changes that never happened: say so instead.
void TestCompareCommand::refusesWhatOlderFileLacks()
{
    QFETCH(QByteArray, older);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, problem);
    FixtureTree tree;
    tree.folder("data");
    tree.file("data/f", 10);
    const std::string root = tree.path("data");
    QFile file(qPath(tree.path("old.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(older.replace("ROOT", QByteArray::fromStdString(root)));
    file.close();
    // The options ask for exactly the measure whose figures the older file lacks, so the run must
    // fail with a reason and print no comparison.
    const Run run = runScan(QStringList(options) << "--compare" << file.fileName() << qPath(root));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "dunmarrow-scan: " + QFile::encodeName(file.fileName()) +
                          ": cannot compare: the older scan file " + problem);
    // Read by the measures that do not need them, the same file compares.
    QCOMPARE(runScan({"--compare", file.fileName(), qPath(root)}).exitCode, 0);
}

// The test class is defined in this source file, so the code moc generates for it is included
// right after this line.
QTEST_GUILESS_MAIN(TestCompareCommand)
#include "tst_comparecommand.moc"
