// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"
#include "ScanFileOpener.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the scanner and its parts helper as child processes on one small tree and checks what the
// merged scan files hold. run() starts a program and gives back this struct; entryLines() turns
// the file it wrote into sorted text, so that two files compare equal whatever the order of their
// entries. initTestCase() must build the tree first, since nearly all the tests scan it. They also
// share one output folder and reuse names in it, so a test writes its files anew before reading
// them. The last test makes its own parts in a folder of its own.
struct Run
{
    // Stays -1 when the program did not finish in time or did not exit normally, so a check for 0
    // or 1 fails in those cases too.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with the scanner and the parts helper known to it.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DUNMARROW_SCAN", DUNMARROW_SCAN);
    // The helper's folder goes first in PATH because some tests call dunmarrow-scan-parts by its
    // bare name inside a bash script.
    environment.insert("PATH",
                       QFileInfo(DUNMARROW_PARTS).absolutePath() + ":" + environment.value("PATH"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    // Closing the channel gives the child an end of file, so a program that reads standard input
    // does not wait for more.
    process.closeWriteChannel();
    Run result;
    // On a timeout the result keeps exit code -1 and empty output.
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run scan(const QStringList& arguments)
{
    return run(DUNMARROW_SCAN, arguments);
}

// A scan file's entries, one line each (path and every recorded field), sorted: two files
// with the same lines hold the same entries, whatever their order. The header's total and
// the entry count come first.
class EntryLines final : public ScanFileEvents
{
public:
    bool header(const ScanFileHeader& header) override
    {
        // -1 marks a header without recorded figures, which keeps it apart from a recorded total
        // of 0.
        m_total = header.recorded ? header.recorded->total : -1;
        return true;
    }
    bool beginFolder(const ScanFileEntry& folder) override
    {
        // The outermost folder's name is taken as the whole path; a deeper folder is joined to its
        // parent's. With "/r" open, a folder "a" becomes "/r/a".
        m_paths.push_back(m_paths.empty() ? std::string(folder.name)
                                          : m_paths.back() + "/" + std::string(folder.name));
        add(m_paths.back(), folder, true);
        return true;
    }
    bool entry(const ScanFileEntry& file) override
    {
        // A file's path needs an open folder: m_paths must not be empty here.
        add(m_paths.back() + "/" + std::string(file.name), file, false);
        return true;
    }
    bool endFolder() override
    {
        m_paths.pop_back();
        return true;
    }
    [[nodiscard]] QStringList lines()
    {
        // Sorting drops the order in which the file held its entries, which may differ between a
        // merge and a single scan.
        std::sort(m_lines.begin(), m_lines.end());
        // The count takes in folders as well as files, the root among them; the line itself is not
        // counted.
        return QStringList{QString("total %1, %2 entries").arg(m_total).arg(m_lines.size())} +
               m_lines;
    }

private:
    void add(const std::string& path, const ScanFileEntry& e, bool folder)
    {
        // The path is joined on after the numbers are filled in, so a "%1" in a file name is not
        // taken for a placeholder. A missing device is written as v-1, distinct from device 0.
        m_lines << QString::fromStdString(path) + QString(" %1 a%2 d%3 i%4 n%5 r%6 v%7")
                                                      .arg(folder ? "folder" : "file")
                                                      .arg(e.asize)
                                                      .arg(e.dsize)
                                                      .arg(e.ino)
                                                      .arg(e.nlink)
                                                      .arg(e.notreg)
                                                      .arg(e.hasDev ? qint64(e.dev) : -1);
    }

    // Full paths of the folders now open, innermost last; beginFolder() pushes and endFolder()
    // pops.
    std::vector<std::string> m_paths;
    QStringList m_lines;
    qint64 m_total = 0;
};

// A file that can't be read gives a single line, the error's message, so callers that compare two
// files also check that enough lines came back.
QStringList entryLines(const QString& file)
{
    EntryLines lines;
    const auto error = readScanFile(file.toStdString(), lines);
    if (error)
        return {QString::fromStdString(error->message())};
    return lines.lines();
}

} // namespace

// Parts of a tree scanned apart and merged equal one scan of it, entry for entry; parts
// that overlap are refused; --summary tells what a file holds.
class TestScanParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mergedPartsEqualOneScan_data();
    void mergedPartsEqualOneScan();
    void everyOutputHoldsTheSameMerge_data();
    void everyOutputHoldsTheSameMerge();
    void gnuParallelRunsTheParts();
    void theAppOpensNestedPartsAsOneScan();
    void makesTheFoldersBetweenParts();
    void placesAPartWhereTheScanNamesIt_data();
    void placesAPartWhereTheScanNamesIt();
    void refusesOverlappingParts();
    void summaryTellsWhatAFileHolds();
    void aKilledMergeLeavesTheOldOutputOrTheNew();

private:
    [[nodiscard]] QString root() const { return QString::fromStdString(m_fixture.root()); }
    [[nodiscard]] QString out(const QString& name) const { return m_out.filePath(name); }
    // Splits the fixture with the helper and scans each part one after the other; returns
    // the part files.
    QStringList scanParts(int depth, const QStringList& options);

    FixtureTree m_fixture;
    // Scan files go here and not into the fixture, so that writing them does not change the tree
    // being scanned. Names are reused from test to test and from row to row.
    QTemporaryDir m_out;
};

void TestScanParts::initTestCase()
{
    const FixtureTree& t = m_fixture;
    t.folder("a");
    t.folder("a/x");
    t.file("a/x/f1", 100);
    t.folder("a/y");
    t.folder("a/y/deeper");
    t.file("a/y/deeper/f2", 5000);
    t.file("a/fa", 3000);
    t.folder("b");
    t.file("b/g", 70);
    // One file with a name in "a" and another in "b": parts scanned apart can each meet it, so the
    // merge has to settle the count of --hard-links-once across parts.
    QVERIFY(::link(t.path("a/fa").c_str(), t.path("b/fa-again").c_str()) == 0);
    t.folder("c");
    t.folder("name with \"quote\"");
    t.file("name with \"quote\"/x", 1);
    t.file("top", 10);
    // With -L this link leads to a folder that is also scanned under its own name; with -P it is
    // an entry of its own.
    t.link("a", "toA");
    QVERIFY(m_out.isValid());
}

// A failure comes back as a list of one text in place of the files. Callers test for at least
// three items, which catches this and prints the text.
QStringList TestScanParts::scanParts(int depth, const QStringList& options)
{
    const QString list = out("parts");
    // Bash is needed for the redirection; the arguments after the script become $0, $1 and $2.
    const Run listed = run("bash", {"-c", "dunmarrow-scan-parts list \"$0\" \"$1\" >\"$2\"", root(),
                                    QString::number(depth), list});
    if (listed.exitCode != 0)
        return {"list failed: " + listed.err};
    // Output that is not a number gives 0, hence an empty list, which the callers' size check also
    // refuses.
    const int count = run(DUNMARROW_PARTS, {"count", list}).out.trimmed().toInt();
    QStringList files;
    for (int n = 1; n <= count; ++n) {
        const Run part = run(DUNMARROW_PARTS,
                             QStringList{"run", QString::number(n), list, m_out.path()} + options);
        if (part.exitCode != 0)
            return {"part failed: " + part.err};
        // The names are listed one by one because an earlier call with more parts may have left
        // higher-numbered files in the same folder.
        files << out(QString("part-%1.json").arg(n));
    }
    return files;
}

void TestScanParts::mergedPartsEqualOneScan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("options");
    // Each bit picks one option: 6 (binary 110) gives -P --hard-links-once --disk-usage. Without
    // bit 2 the middle place is filled with --apparent-size, which keeps the list at three
    // options. Each of the 8 sets runs at both depths, making 16 rows.
    for (int bits = 0; bits < 8; ++bits) {
        const QStringList options{bits & 1 ? "-L" : "-P",
                                  bits & 2 ? "--hard-links-once" : "--apparent-size",
                                  bits & 4 ? "--disk-usage" : "--apparent-size"};
        QTest::addRow("depth 1, %s", qPrintable(options.join(' '))) << 1 << options;
        QTest::addRow("depth 2, %s", qPrintable(options.join(' '))) << 2 << options;
    }
    QTest::newRow("depth 2, excluding *.tmp, 1 thread")
        << 2 << QStringList{"--exclude", "*.tmp", "-t", "1"};
}

void TestScanParts::mergedPartsEqualOneScan()
{
    QFETCH(int, depth);
    QFETCH(QStringList, options);
    QVERIFY(scan(options + QStringList{"-o", out("one.json"), root()}).exitCode == 0);
    const QStringList parts = scanParts(depth, options);
    QVERIFY2(parts.size() >= 3, qPrintable(parts.join('\n')));
    const Run merged = scan(QStringList{"--merge"} + parts + QStringList{"-o", out("merged.json")});
    QVERIFY2(merged.exitCode == 0, merged.err.constData());
    const QStringList one = entryLines(out("one.json"));
    // Guards the comparison below: two unreadable files would give one line each and could compare
    // equal.
    QVERIFY(one.size() > 10);
    QCOMPARE(entryLines(out("merged.json")), one);
}

// A file is written in place, its total first guessed from the parts' headers; standard
// output and gzip go through a spool. All three hold the same bytes, also where the guess
// is shorter or longer than the total.
void TestScanParts::everyOutputHoldsTheSameMerge_data()
{
    QTest::addColumn<QString>("recordedTotal");
    // An empty text leaves the parts as the helper wrote them.
    QTest::newRow("totals as recorded") << QString();
    QTest::newRow("a total recorded shorter") << "1";
    QTest::newRow("a total recorded longer") << "99999999999999";
}

void TestScanParts::everyOutputHoldsTheSameMerge()
{
    QFETCH(QString, recordedTotal);
    const QStringList parts = scanParts(1, {});
    QVERIFY2(parts.size() >= 3, qPrintable(parts.join('\n')));
    // Only the first part's header is changed, which is enough to put the guess off. The file
    // object ends with this block, so the new text is flushed before the merge reads it.
    if (!recordedTotal.isEmpty()) {
        QFile part(parts.first());
        QVERIFY(part.open(QIODevice::ReadWrite));
        const QByteArray text =
            QString::fromUtf8(part.readAll())
                .replace(QRegularExpression(R"("total":\d+)"), "\"total\":" + recordedTotal)
                .toUtf8();
        QVERIFY(part.resize(0) && part.seek(0) && part.write(text) == text.size());
    }
    QVERIFY(scan(QStringList{"--merge"} + parts + QStringList{"-o", out("m.json")}).exitCode == 0);
    QVERIFY(scan(QStringList{"--merge"} + parts + QStringList{"-o", out("m.json.gz")}).exitCode ==
            0);
    const Run piped = scan(QStringList{"--merge"} + parts + QStringList{"-o", "-"});
    QCOMPARE(piped.exitCode, 0);
    // Shows that the output is complete before it serves as the measure for the other two.
    QVERIFY(piped.out.endsWith("]\n"));
    QFile file(out("m.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), piped.out);
    QCOMPARE(run("gzip", {"-dc", out("m.json.gz")}).out, piped.out);
}

void TestScanParts::gnuParallelRunsTheParts()
{
    if (QStandardPaths::findExecutable("parallel").isEmpty())
        QFAIL("GNU parallel is missing (scripts/lib.sh installs it)");
    // Must stay the same as the options spelled out in the parallel command below, or the two
    // files would hold different figures.
    const QStringList options{"-P", "--disk-usage", "--hard-links-once"};
    QVERIFY(scan(options + QStringList{"-o", out("one.json"), root()}).exitCode == 0);
    const Run listed =
        run("bash", {"-c", "dunmarrow-scan-parts list \"$0\" 2 >\"$1\"", root(), out("parts")});
    QVERIFY(listed.exitCode == 0);
    const QString count = run(DUNMARROW_PARTS, {"count", out("parts")}).out.trimmed();
    // The merge below takes its parts by the pattern part-*.json, so they need a folder without
    // the part files that other tests leave behind.
    QVERIFY(QDir(m_out.path()).mkpath("parallel"));
    // As on many hosts (--sshlogin), here with the local one only.
    const Run parallel =
        run("bash", {"-c",
                     "seq \"$0\" | parallel --will-cite -j 3 --halt now,fail=1 "
                     "dunmarrow-scan-parts run {} \"$1\" \"$2\" -P --disk-usage "
                     "--hard-links-once && "
                     "\"$DUNMARROW_SCAN\" --merge \"$2\"/part-*.json -o \"$2/all.json\"",
                     count, out("parts"), out("parallel")});
    QVERIFY2(parallel.exitCode == 0, parallel.err.constData());
    QCOMPARE(entryLines(out("parallel/all.json")), entryLines(out("one.json")));
}

void TestScanParts::theAppOpensNestedPartsAsOneScan()
{
    QVERIFY(scan({"-o", out("one.json"), root()}).exitCode == 0);
    const QStringList parts = scanParts(1, {});
    std::vector<std::string> files;
    for (const QString& part : parts)
        files.push_back(part.toStdString());
    // Opens the part files directly, with no --merge run before; the tree must then match the one
    // from a single file in node count, root size and number of children.
    const ScanFileResult merged = openScanFiles(files, ScanFileMeasure{});
    QVERIFY2(!merged.error, merged.error ? merged.error->message().c_str() : "");
    const std::string one = out("one.json").toStdString();
    const ScanFileResult single = openScanFiles(std::span(&one, 1), ScanFileMeasure{});
    QVERIFY(!single.error);
    QCOMPARE(merged.scan.rootPath(), m_fixture.root());
    QCOMPARE(merged.scan.tree->nodeCount(), single.scan.tree->nodeCount());
    QCOMPARE(merged.scan.tree->root().size(), single.scan.tree->root().size());
    QCOMPARE(merged.scan.tree->root().childCount(), single.scan.tree->root().childCount());
}

void TestScanParts::makesTheFoldersBetweenParts()
{
    QVERIFY(scan({"-o", out("x.json"), m_fixture.path("a/x").c_str()}).exitCode == 0);
    QVERIFY(scan({"-o", out("b.json"), m_fixture.path("b/").c_str()}).exitCode == 0);
    const Run merged = scan({"--merge", out("x.json"), out("b.json"), "-o", out("m.json")});
    QVERIFY2(merged.exitCode == 0, merged.err.constData());
    const QStringList lines = entryLines(out("m.json"));
    const QString r = root();
    // The header line, then the root, a, a/x, a/x/f1, b, b/g and b/fa-again.
    QCOMPARE(lines.size(), 1 + 7);
    // Neither part scanned the root or "a", so the merge makes them up with zero figures and no
    // device.
    QVERIFY(lines.contains(r + " folder a0 d0 i0 n0 r0 v-1"));
    QVERIFY(lines.contains(r + "/a folder a0 d0 i0 n0 r0 v-1"));
    // Matches only up to the apparent size, since disk size, inode and device depend on the file
    // system.
    QVERIFY(lines.filter(r + "/a/x/f1 file a100").size() == 1);
    QVERIFY(lines.filter(r + "/b/g file a70").size() == 1);
}

void TestScanParts::placesAPartWhereTheScanNamesIt_data()
{
    QTest::addColumn<QByteArray>("naming");
    // As ncdu writes a folder its --exclude left out, and as a scan holds an empty folder
    // (a mount point whose file system was not mounted).
    QTest::newRow("excluded entry") << QByteArray(R"({"name":"a","excluded":"pattern"})");
    QTest::newRow("empty folder") << QByteArray(R"([{"name":"a","asize":4096,"dsize":4096}])");
}

void TestScanParts::placesAPartWhereTheScanNamesIt()
{
    QFETCH(QByteArray, naming);
    QVERIFY(scan({"-o", out("one.json"), root()}).exitCode == 0);
    QVERIFY(scan({"-o", out("a.json"), m_fixture.path("a").c_str()}).exitCode == 0);
    QVERIFY(scan({"--exclude-path", root() + "/a", "-o", out("rest.json"), root()}).exitCode == 0);
    QFile rest(out("rest.json"));
    QVERIFY(rest.open(QIODevice::ReadWrite));
    QByteArray json = rest.readAll();
    // The first "[{" with a name opens the root folder, and the next "}," closes its record. Two
    // characters on is just past the comma, where the root's first child belongs.
    const qsizetype rootEnd = json.indexOf("},", json.indexOf("[{\"name\""));
    QVERIFY(rootEnd > 0);
    json.insert(rootEnd + 2, "\n" + naming + ",");
    QVERIFY(rest.resize(0) && rest.write(json) == json.size());
    rest.close();
    const Run merged = scan({"--merge", out("rest.json"), out("a.json"), "-o", out("m.json")});
    QVERIFY2(merged.exitCode == 0, merged.err.constData());
    QCOMPARE(entryLines(out("m.json")), entryLines(out("one.json")));
}

void TestScanParts::refusesOverlappingParts()
{
    QVERIFY(scan({"-o", out("all.json"), root()}).exitCode == 0);
    // The trailing slash must not hide that this is the same root; the expected message names it
    // without the slash.
    QVERIFY(scan({"-o", out("all2.json"), root() + "/"}).exitCode == 0);
    QVERIFY(scan({"-o", out("a.json"), m_fixture.path("a").c_str()}).exitCode == 0);
    const struct
    {
        QStringList files;
        QString message;
    } cases[] = {
        {{out("all.json"), out("all2.json")},
         out("all.json") + " and " + out("all2.json") + " overlap: both scanned " + root()},
        {{out("all.json"), out("a.json")},
         out("all.json") + " and " + out("a.json") + " overlap: both hold entries of " + root() +
             "/a"},
    };
    for (const auto& c : cases) {
        // Other tests write m.json too, so an old one is removed first; the check at the end then
        // tells whether this merge left a file.
        QFile::remove(out("m.json"));
        const Run merged =
            scan(QStringList{"--merge"} + c.files + QStringList{"-o", out("m.json")});
        QCOMPARE(merged.exitCode, 1);
        QCOMPARE(QString::fromUtf8(merged.err), "dunmarrow-scan: " + c.message + "\n");
        QVERIFY(!QFile::exists(out("m.json")));
    }
}

void TestScanParts::summaryTellsWhatAFileHolds()
{
    QVERIFY(scan({"--disk-usage", "-o", out("s.json"), root()}).exitCode == 0);
    // -k keeps s.json for the summary, and -f replaces an archive left from before.
    QVERIFY(run("gzip", {"-k", "-f", out("s.json")}).exitCode == 0);
    const QStringList lines = entryLines(out("s.json"));
    const Run summary = scan({"--summary", out("s.json"), out("s.json.gz")});
    QCOMPARE(summary.exitCode, 0);
    const QString text = QString::fromUtf8(summary.out);
    const QStringList files = text.split("\n\n");
    QCOMPARE(files.size(), 2);
    // From "total 123, 17 entries" this takes "total 123" before the comma, then drops the six
    // characters of "total " to leave "123".
    const QString total = lines.first().section(',', 0, 0).mid(6);
    for (const QString& file : files) {
        QVERIFY2(file.contains("\nroot: " + root() + "\n"), qPrintable(file));
        QVERIFY(file.contains("\nmeasures: follow-symlinks, every name, disk-usage\n"));
        QVERIFY(file.contains(QString("\nentries: %1 (").arg(lines.size() - 1)));
        QVERIFY(file.contains("\ntotal: " + total + " bytes\n"));
    }
    QVERIFY(files[1].contains("gzip-compressed"));
    // The helper program itself serves as a file that is no scan, so reading stops at the very
    // first character.
    const Run broken = scan({"--summary", DUNMARROW_PARTS});
    QCOMPARE(broken.exitCode, 1);
    QVERIFY(broken.err.startsWith("dunmarrow-scan: " DUNMARROW_PARTS ": line 1, column 1"));
}

// Parts read on several threads do not hold up a signal: killed at any moment, the merge
// ends at once and leaves either the old output or the whole new one, never its hidden
// temporary file.
void TestScanParts::aKilledMergeLeavesTheOldOutputOrTheNew()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray header = R"([1,2,{"progname":"dunmarrow-scan","dunmarrow":{"total":0}},)";
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    };
    QStringList parts{dir.filePath("top.json")};
    write("top.json", header + R"([{"name":"/r","asize":1,"dsize":0}]])");
    for (int n = 0; n < 12; ++n) {
        QByteArray text =
            header + R"([{"name":"/r/p)" + QByteArray::number(n) + R"(","asize":1,"dsize":0})";
        for (int i = 0; i < 20000; ++i)
            text += ",\n{\"name\":\"f" + QByteArray::number(i) +
                    "\",\"asize\":" + QByteArray::number(i) + ",\"dsize\":4096}";
        write(QString("p%1.json").arg(n), text + "]]\n");
        parts << dir.filePath(QString("p%1.json").arg(n));
    }
    // The output has its own folder, so that listing it shows only what the merge put there.
    QVERIFY(QDir(dir.path()).mkpath("out"));
    const QString output = dir.filePath("out/merged.json");
    const QStringList arguments = QStringList{"--merge"} + parts + QStringList{"-o", output};
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(scan(arguments).exitCode, 0);
    // In milliseconds, and at least 5 so that the random delay below has a range even on a very
    // fast machine.
    const qint64 oneRun = std::max<qint64>(timer.elapsed(), 5);
    const QStringList whole = entryLines(output);
    // 12 parts of 20,000 files make 240,000 entries; the 13 folders and the header line bring the
    // list to 240,014.
    QVERIFY(whole.size() > 240000);
    // A fixed seed gives the same sequence of random numbers in each run, though the delays still
    // scale with the time measured above.
    QRandomGenerator random(23);
    for (int round = 0; round < 30; ++round) {
        QProcess process;
        process.start(DUNMARROW_SCAN, arguments);
        QVERIFY(process.waitForStarted());
        // usleep takes microseconds, so the factor 1200 spreads the signals over 1.2 times a full
        // run: for 200 ms, anywhere below 240 ms. Some may thus come after the merge is done.
        QThread::usleep(random.bounded(quint32(oneRun * 1200)));
        ::kill(pid_t(process.processId()), round % 2 ? SIGINT : SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        // Hidden files are listed too, or a leftover temporary file would go unseen.
        const QStringList left = QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left == QStringList{"merged.json"}, qPrintable(left.join(", ")));
    }
    // The old output and a new one hold the same entries, so this comparison fits whichever of
    // them the last round left.
    QCOMPARE(entryLines(output), whole);
}

QTEST_GUILESS_MAIN(TestScanParts)
#include "tst_scanparts.moc"
