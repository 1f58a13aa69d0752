// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    [[nodiscard]] QList<QByteArray> errorLines() const
    {
        QList<QByteArray> lines = err.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// Runs dunmarrow-scan; `unprivileged` drops to nobody first when the tests run as root, so
// that permissions are really enforced.
Run runScan(const QStringList& arguments, bool unprivileged = false)
{
    QString program = QStringLiteral(DUNMARROW_SCAN);
    QStringList all = arguments;
    if (unprivileged && ::geteuid() == 0) {
        all = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess process;
    process.start(program, all);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs dunmarrow-scan under a shell's limit, such as "ulimit -n 64" (open files) or
// "ulimit -v 30000" (address space in KiB), set for it alone.
Run runLimited(const QString& limit, const QStringList& arguments, bool unprivileged = false)
{
    QStringList all{"-c", limit + " && exec \"$0\" \"$@\""};
    if (unprivileged && ::geteuid() == 0)
        all << "setpriv"
            << "--reuid=65534"
            << "--regid=65534"
            << "--clear-groups";
    all << QStringLiteral(DUNMARROW_SCAN) << arguments;
    QProcess process;
    process.start("sh", all);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString qPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The ncdu entry named `name` among a folder array's children, or an empty value.
QJsonValue entryNamed(const QJsonArray& folder, const QString& name)
{
    for (qsizetype i = 1; i < folder.size(); ++i) {
        const QJsonValue entry = folder.at(i);
        const QJsonObject object =
            entry.isArray() ? entry.toArray().at(0).toObject() : entry.toObject();
        if (object.value("name").toString() == name)
            return entry;
    }
    return {};
}

QList<QByteArray> namesIn(const QByteArray& json)
{
    static const QRegularExpression name(QStringLiteral("\"name\":\"((?:[^\"\\\\]|\\\\.)*)\""));
    QList<QByteArray> names;
    // Latin-1 keeps every byte as one character, so raw non-UTF-8 bytes survive the match.
    for (const auto& match : name.globalMatch(QString::fromLatin1(json)))
        names << match.captured(1).toLatin1();
    return names;
}

// The state of the lease that process `pid` holds on the file of inode `inode` in
// /proc/locks ("ACTIVE", "BREAKING"), or an empty text.
QString leaseOn(qint64 pid, quint64 inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression lease(
        QStringLiteral(R"(^\d+: LEASE\s+(\w+)\s+\w+\s+(\d+)\s+[0-9a-f]+:[0-9a-f]+:(\d+)\s)"));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const auto match = lease.match(QString::fromLatin1(line));
        if (match.hasMatch() && match.captured(2).toLongLong() == pid &&
            match.captured(3).toULongLong() == inode)
            return match.captured(1);
    }
    return {};
}

// Waits until `pid`'s lease on `inode` is in `state`; false when `process` ended first or
// ten seconds passed.
bool waitForLease(QProcess& process, quint64 inode, const QString& state)
{
    QElapsedTimer timer;
    timer.start();
    while (leaseOn(process.processId(), inode) != state) {
        if (process.waitForFinished(0) || timer.elapsed() > 10000)
            return false;
        QThread::usleep(100);
    }
    return true;
}

} // namespace

class TestScanCli : public QObject
{
    Q_OBJECT

private slots:
    void writesNcduStructure();
    void namesSurviveNcduRoundTrip();
    void commandLine_data();
    void commandLine();
    void outputFile();
    void outputKeepsWhatTheUserSet();
    void permissionFailures();
    void unlistableRootAsUnprivilegedUser();
    void unreadableFoldersCountAsDuCounts();
    void writesAbsoluteRoot();
    void openFileLimit_data();
    void openFileLimit();
    void outOfMemory_data();
    void outOfMemory();
    void unreadableFolderSurvivesSummaryAndCompare();
    void noTemporaryFileSurvivesSignals();
    void patternFiles_data();
    void patternFiles();
    void patternsThatMatchNothing_data();
    void patternsThatMatchNothing();
    void pathPatternsMatchAsNcdu_data();
    void pathPatternsMatchAsNcdu();
    void inputChangedWhileReading_data();
    void inputChangedWhileReading();
    void largestDeviceAndInodeNumbersComeBack();

private:
    QTemporaryDir m_big; // a binary scan file of a million entries, made once
};

void TestScanCli::writesNcduStructure()
{
    FixtureTree fixture;
    fixture.folder("sub");
    fixture.file("sub/a", 12);
    fixture.folder("sub/empty");
    fixture.file("top", 3);

    const Run run = runScan({qPath(fixture.root())});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QJsonParseError error;
    const QJsonArray document = QJsonDocument::fromJson(run.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.size(), 4);
    QCOMPARE(document.at(0).toInt(), 1);
    QCOMPARE(document.at(1).toInt(), 2);
    const QJsonObject header = document.at(2).toObject();
    QCOMPARE(header.value("progname").toString(), "dunmarrow-scan");
    QCOMPARE(header.value("progver").toString(), QStringLiteral(DUNMARROW_VERSION));
    QVERIFY(qAbs(header.value("timestamp").toInteger() - QDateTime::currentSecsSinceEpoch()) < 600);

    const QJsonObject options = header.value("dunmarrow").toObject();
    QCOMPARE(options.value("total").toInteger(), 15);
    QCOMPARE(options.value("follow-symlinks").toBool(), true);
    QCOMPARE(options.value("disk-usage").toBool(), false);

    // Each record carries its own figures, folders too (a fresh file holds no blocks), and
    // its modification day as the first second of that day (UTC).
    const auto figures = [](const QString& name, qint64 apparent, qint64 disk,
                            const std::string& path) {
        struct stat status
        {
        };
        ::stat(path.c_str(), &status);
        return QJsonObject({{"name", name},
                            {"asize", apparent},
                            {"dsize", disk},
                            {"mtime", qint64(status.st_mtime)}});
    };
    const auto own = [](const std::string& path) {
        struct stat status
        {
        };
        ::stat(path.c_str(), &status);
        return std::pair<qint64, qint64>(status.st_size, status.st_blocks * 512);
    };
    const QJsonArray root = document.at(3).toArray();
    const auto [rootSize, rootBlocks] = own(fixture.root());
    QCOMPARE(root.at(0).toObject(),
             figures(qPath(fixture.root()), rootSize, rootBlocks, fixture.root()));
    QCOMPARE(entryNamed(root, "top").toObject(), figures("top", 3, 0, fixture.path("top")));
    const QJsonArray sub = entryNamed(root, "sub").toArray();
    QCOMPARE(sub.size(), 3);
    const auto [subSize, subBlocks] = own(fixture.path("sub"));
    QCOMPARE(sub.at(0).toObject(), figures("sub", subSize, subBlocks, fixture.path("sub")));
    QCOMPARE(entryNamed(sub, "a").toObject(), figures("a", 12, 0, fixture.path("sub/a")));
    QCOMPARE(entryNamed(sub, "empty").toArray().size(), 1);
}

void TestScanCli::namesSurviveNcduRoundTrip()
{
    const QString ncdu = QStandardPaths::findExecutable(QStringLiteral("ncdu"));
    if (ncdu.isEmpty())
        QSKIP("ncdu is not installed");
    FixtureTree fixture;
    for (const char* name : {"quote\"back\\slash", "new\nline\ttab\r\b\f", "ctl\x01\x1f\x7f",
                             "caf\xc3\xa9 \xe2\x82\xac", "raw\xff\xfe", ".hidden"})
        fixture.file(name, 1);
    fixture.folder("sub\x02");
    fixture.file("sub\x02/inner\"", 2);
    QTemporaryDir out;
    const QString ours = out.filePath("ours.json");
    const QString theirs = out.filePath("theirs.json");

    QCOMPARE(runScan({"-o", ours, qPath(fixture.root())}).exitCode, 0);
    QProcess process;
    process.start(ncdu, {"-0", "-f", ours, "-o", theirs});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);

    QFile oursFile(ours);
    QFile theirsFile(theirs);
    QVERIFY(oursFile.open(QIODevice::ReadOnly) && theirsFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> names = namesIn(oursFile.readAll());
    QCOMPARE(names.size(), 9); // the root, seven entries, one nested file
    QVERIFY(names.contains("new\\nline\\ttab\\r\\b\\f"));
    QVERIFY(names.contains("ctl\\u0001\\u001f\\u007f"));
    QVERIFY(names.contains("raw\xff\xfe"));
    QCOMPARE(namesIn(theirsFile.readAll()), names);
}

void TestScanCli::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stdoutStart");
    QTest::addColumn<QByteArray>("stderrLine"); // the one expected line, empty for none

    const QByteArray usage = "usage: dunmarrow-scan [OPTIONS] [-o FILE] FOLDER";
    QTest::newRow("unknown option") << QStringList{"-y", "/tmp"} << 2 << QByteArray()
                                    << "dunmarrow-scan: unknown option -y; " + usage;
    QTest::newRow("threads out of range")
        << QStringList{"-t", "0", "/tmp"} << 2 << QByteArray()
        << "dunmarrow-scan: -t needs a number from 1 to 256; " + usage;
    QTest::newRow("--exclude without pattern")
        << QStringList{"/tmp", "--exclude"} << 2 << QByteArray()
        << "dunmarrow-scan: --exclude needs a pattern; " + usage;
    QTest::newRow("missing exclude file")
        << QStringList{"-X", "/no/such/list", "/tmp"} << 1 << QByteArray()
        << QByteArray("dunmarrow-scan: /no/such/list: No such file or directory");
    QTest::newRow("compressed binary file")
        << QStringList{"--format", "binary", "-o", "/tmp/x.dmscan.gz", "/tmp"} << 2 << QByteArray()
        << "dunmarrow-scan: a binary scan file is written uncompressed (no --gzip, no .gz name); " +
               usage;
    QTest::newRow("no folder") << QStringList{} << 2 << QByteArray()
                               << "dunmarrow-scan: no folder given; " + usage;
    QTest::newRow("two folders") << QStringList{"/tmp", "/tmp"} << 2 << QByteArray()
                                 << "dunmarrow-scan: more than one folder given; " + usage;
    QTest::newRow("-o without file") << QStringList{"/tmp", "-o"} << 2 << QByteArray()
                                     << "dunmarrow-scan: -o needs a file name; " + usage;
    QTest::newRow("missing folder")
        << QStringList{"/no/such/folder"} << 1 << QByteArray()
        << QByteArray("Error getting folder contents: /no/such/folder: No such file or directory");
    QTest::newRow("excluded folder")
        << QStringList{"/Volumes"} << 1 << QByteArray()
        << QByteArray(
               "dunmarrow-scan: /Volumes: not scanned: excluded folder or virtual file system");
    QTest::newRow("virtual file system")
        << QStringList{"-o", "-", "/proc"} << 1 << QByteArray()
        << QByteArray("dunmarrow-scan: /proc: not scanned: excluded folder or virtual file system");
    QTest::newRow("unwritable output")
        << QStringList{"-o", "/no/such/dir/out.json", QStringLiteral(STABLE_FOLDER)} << 1
        << QByteArray()
        << QByteArray("dunmarrow-scan: /no/such/dir/out.json: No such file or directory");
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QByteArray("dunmarrow-scan " DUNMARROW_VERSION "\n")
                             << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QByteArray();
}

void TestScanCli::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stdoutStart);
    QFETCH(QByteArray, stderrLine);
    const Run run = runScan(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(stdoutStart), run.out.left(200).constData());
    if (stdoutStart.isEmpty())
        QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines(), stderrLine.isEmpty() ? QList<QByteArray>() : QList{stderrLine});
}

void TestScanCli::outputFile()
{
    FixtureTree fixture;
    fixture.file("f", 5);
    QTemporaryDir out;
    const QString file = out.filePath("scan.json");

    const Run toFile = runScan({"-o", file, qPath(fixture.root())});
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray json = written.readAll();
    const Run toStdout = runScan({"-o", "-", qPath(fixture.root())});
    QCOMPARE(toStdout.exitCode, 0);
    const auto withoutTimestamp = [](const QByteArray& text) {
        return QString::fromLatin1(text).remove(QRegularExpression("\"timestamp\":\\d+"));
    };
    QCOMPARE(withoutTimestamp(toStdout.out), withoutTimestamp(json));

    // Compressed: by the file's name, by --gzip, and through the writer of a whole tree
    // (with --compare); each unpacks to the same export.
    const auto gunzip = [](const QByteArray& packed) {
        QProcess gzip;
        gzip.start("gzip", {"-dc"});
        gzip.write(packed);
        gzip.closeWriteChannel();
        return gzip.waitForFinished(30000) && gzip.exitCode() == 0 ? gzip.readAllStandardOutput()
                                                                   : QByteArray("gzip failed");
    };
    const QString packedFile = out.filePath("scan.json.gz");
    QCOMPARE(runScan({"-o", packedFile, qPath(fixture.root())}).exitCode, 0);
    QFile packed(packedFile);
    QVERIFY(packed.open(QIODevice::ReadOnly));
    QCOMPARE(withoutTimestamp(gunzip(packed.readAll())), withoutTimestamp(json));
    const Run packedOut = runScan({"--gzip", qPath(fixture.root())});
    QCOMPARE(packedOut.exitCode, 0);
    QCOMPARE(withoutTimestamp(gunzip(packedOut.out)), withoutTimestamp(json));
    const QString comparedFile = out.filePath("compared");
    QCOMPARE(
        runScan({"--compare", file, "--gzip", "-o", comparedFile, qPath(fixture.root())}).exitCode,
        0);
    QFile comparedPacked(comparedFile);
    QVERIFY(comparedPacked.open(QIODevice::ReadOnly));
    QCOMPARE(withoutTimestamp(gunzip(comparedPacked.readAll())), withoutTimestamp(json));

    // A failed scan leaves an existing output file alone.
    QCOMPARE(runScan({"-o", file, "/no/such/folder"}).exitCode, 1);
    QVERIFY(written.seek(0));
    QCOMPARE(written.readAll(), json);
}

// -o through a link replaces the file it leads to, which keeps its mode, and the link
// stays; a pipe is refused at once rather than waited on; /dev/stdout is standard output.
void TestScanCli::outputKeepsWhatTheUserSet()
{
    FixtureTree fixture;
    fixture.folder("data");
    fixture.file("data/f", 5);
    fixture.folder("out");
    fixture.folder("out/real");
    fixture.file("out/real/scan.json", 3);
    fixture.mode("out/real/scan.json", 0600);
    fixture.link("real/scan.json", "out/latest.json");
    const QString data = qPath(fixture.path("data"));

    QCOMPARE(runScan({"-o", qPath(fixture.path("out/latest.json")), data}).exitCode, 0);
    QFile written(qPath(fixture.path("out/real/scan.json")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).array().size(), 4);
    QCOMPARE(written.permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(qPath(fixture.path("out/latest.json"))).symLinkTarget(), written.fileName());
    QCOMPARE(QDir(qPath(fixture.path("out")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{"latest.json", "real"}));
    QCOMPARE(QDir(qPath(fixture.path("out/real"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"scan.json"});

    const std::string pipe = fixture.path("out/pipe");
    QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
    const Run toPipe = runScan({"-o", qPath(pipe), data});
    QCOMPARE(toPipe.exitCode, 1);
    QCOMPARE(toPipe.errorLines(),
             QList<QByteArray>{"dunmarrow-scan: " + QByteArray::fromStdString(pipe) +
                               " is a pipe, not a regular file"});

    const Run toStdout = runScan({"-o", "/dev/stdout", data});
    QCOMPARE(toStdout.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(toStdout.out).array().size(), 4);
}

void TestScanCli::permissionFailures()
{
    FixtureTree fixture;
    fixture.mode("", 0755);
    fixture.file("readable", 4);
    fixture.folder("locked");
    fixture.file("locked/hidden", 100);
    fixture.mode("locked", 0);
    fixture.folder("searchless");
    fixture.file("searchless/x", 100);
    fixture.mode("searchless", 0644); // lists, but its entries cannot be examined
    fixture.folder("fine");
    fixture.file("fine/y", 6);

    const Run run = runScan({qPath(fixture.root())}, true);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.errorLines();
    const QByteArray prefix =
        "Error getting folder contents: " + QByteArray::fromStdString(fixture.root());
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.contains(prefix + "/locked: Permission denied"));
    QVERIFY(lines.contains(prefix + "/searchless/x: Permission denied"));
    QCOMPARE(lines.last(), "dunmarrow-scan: 2 folders could not be read: kept marked "
                           "\"read_error\" with nothing below");
    // Both stay, as ncdu and du keep them: a later comparison must not see them removed.
    const QJsonArray root = QJsonDocument::fromJson(run.out).array().at(3).toArray();
    QCOMPARE(root.size(), 5);
    QCOMPARE(entryNamed(root, "readable").toObject().value("asize").toInt(), 4);
    QVERIFY(entryNamed(root, "fine").isArray());
    for (const char* name : {"locked", "searchless"}) {
        const QJsonArray folder = entryNamed(root, name).toArray();
        QCOMPARE(folder.size(), 1);
        QVERIFY(folder.at(0)["read_error"].toBool());
    }
}

void TestScanCli::unlistableRootAsUnprivilegedUser()
{
    FixtureTree fixture;
    fixture.mode("", 0755);
    fixture.folder("locked");
    fixture.mode("locked", 0);
    const std::string locked = fixture.path("locked");

    const Run run = runScan({qPath(locked)}, true);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines(),
             QList<QByteArray>{"Error getting folder contents: " +
                               QByteArray::fromStdString(locked) + ": Permission denied"});
}

// With folders' own blocks counted, a folder that cannot be read keeps them, marked, so the
// total is du's for any user; every folder that could not be read is named in the file.
void TestScanCli::unreadableFoldersCountAsDuCounts()
{
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv is missing: cannot run as a user whom permissions refuse");
    FixtureTree fixture;
    fixture.mode("", 0755);
    fixture.file("readable", 4);
    fixture.folder("locked");
    fixture.file("locked/hidden", 100);
    fixture.mode("locked", 0);
    fixture.folder("searchless");
    fixture.file("searchless/x", 100);
    fixture.mode("searchless", 0644);
    fixture.folder("fine");
    QCOMPARE(QProcess::execute(
                 "sh", {"-c", "head -c 9000 /dev/urandom >\"$0/fine/y\"", qPath(fixture.root())}),
             0);

    const Run run =
        runScan({"-P", "--hard-links-once", "--disk-usage", qPath(fixture.root())}, true);
    QCOMPARE(run.exitCode, 0);
    const QJsonArray document = QJsonDocument::fromJson(run.out).array();
    const QJsonArray root = document.at(3).toArray();
    QCOMPARE(root.size(), 5);
    for (const char* name : {"locked", "searchless"}) {
        const QJsonArray folder = entryNamed(root, name).toArray();
        QCOMPARE(folder.size(), 1); // its own entry, nothing below
        QVERIFY(folder.at(0)["read_error"].toBool());
        QVERIFY(folder.at(0)["dsize"].toInteger() > 0);
    }
    QVERIFY(!entryNamed(root, "fine").toArray().at(0).toObject().contains("read_error"));

    QProcess du;
    const QStringList asNobody{"--reuid=65534", "--regid=65534", "--clear-groups"};
    du.start("setpriv", QStringList(asNobody) << "du"
                                              << "-sB1" << qPath(fixture.root()));
    QVERIFY(du.waitForFinished(60000));
    const qint64 duTotal = du.readAllStandardOutput().split('\t').first().toLongLong();
    QVERIFY(duTotal > 9000);
    QCOMPARE(document.at(2)["dunmarrow"]["total"].toInteger(), duTotal);

    // By lengths they stay too, marked, and count nothing.
    const Run plain = runScan({qPath(fixture.root())}, true);
    const QJsonArray plainDocument = QJsonDocument::fromJson(plain.out).array();
    QCOMPARE(plainDocument.at(3).toArray().size(), 5);
    QCOMPARE(plainDocument.at(2)["dunmarrow"]["total"].toInteger(), 9004);
}

void TestScanCli::openFileLimit_data()
{
    QTest::addColumn<QString>("threads");
    QTest::newRow("one thread") << "1";
    QTest::newRow("two threads") << "2";
    QTest::newRow("default threads") << "";
}

// With only 64 descriptors (soft and hard), a tree deeper and wider than that is walked in
// full, as without the limit, and nothing is reported unreadable.
void TestScanCli::openFileLimit()
{
    QFETCH(QString, threads);
    FixtureTree fixture;
    std::string deep = "deep";
    for (int level = 0; level < 300; ++level)
        deep += "/d" + std::to_string(level);
    const QDir root(qPath(fixture.root()));
    QVERIFY(root.mkpath(qPath(deep)));
    fixture.file(deep + "/bottom", 7);
    for (int i = 0; i < 100; ++i) {
        const std::string wide = "wide" + std::to_string(i);
        QVERIFY(root.mkpath(qPath(wide + "/a/b")));
        fixture.file(wide + "/a/b/f", i);
    }
    QStringList arguments{qPath(fixture.root())};
    if (!threads.isEmpty())
        arguments = QStringList{"-t", threads} + arguments;
    const Run free = runScan(arguments);
    QCOMPARE(free.exitCode, 0);
    const Run limited = runLimited("ulimit -n 64", arguments);
    QCOMPARE(limited.err, QByteArray());
    QCOMPARE(limited.exitCode, 0);
    const QJsonArray entries = QJsonDocument::fromJson(limited.out).array();
    QCOMPARE(entries.at(3), QJsonDocument::fromJson(free.out).array().at(3));
    QCOMPARE(namesIn(limited.out).size(), 1 + 300 + 1 + 1 + 100 * 4);
}

void TestScanCli::outOfMemory_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("comparing");
    QTest::addColumn<bool>("mustFail");
    // The older scan holds a million entries, which the comparison reads into a tree.
    QTest::newRow("comparison beyond the memory") << "ulimit -v 30000" << true << true;
    // Threads take address space for their stacks: some workers cannot start, and the walk
    // goes on with fewer (or ends for want of memory, with a sentence).
    QTest::newRow("threads beyond the memory") << "ulimit -v 50000" << false << false;
}

// Without the memory or threads it asks for, the scan ends with a sentence and status 1
// (not a signal), and leaves no file behind: neither the output nor a temporary one.
void TestScanCli::outOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves far more address space than these limits allow");
#endif
    QFETCH(QString, limit);
    QFETCH(bool, comparing);
    QFETCH(bool, mustFail);
    FixtureTree fixture;
    for (int i = 0; i < 50; ++i) {
        const std::string folder = "data/d" + std::to_string(i % 7);
        QVERIFY(QDir(qPath(fixture.root())).mkpath(qPath(folder)));
        fixture.file(folder + "/f" + std::to_string(i), i);
    }
    fixture.folder("out");
    QStringList arguments{"-o", qPath(fixture.path("out/new.json"))};
    if (comparing) {
        QFile older(qPath(fixture.path("older.json")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("[1,2,{\"progname\":\"t\",\"progver\":\"1\",\"timestamp\":1},\n[{\"name\":\"" +
                    QByteArray::fromStdString(fixture.path("data")) + "\"}");
        QByteArray chunk;
        for (int i = 0; i < 1000000; ++i) {
            chunk += ",\n{\"name\":\"f" + QByteArray::number(i) + "\",\"asize\":1}";
            if (chunk.size() > (1 << 20))
                older.write(std::exchange(chunk, {}));
        }
        older.write(chunk + "]]\n");
        older.close();
        arguments << "-t"
                  << "1"
                  << "--compare" << older.fileName();
    }
    arguments << qPath(fixture.path("data"));
    const Run run = runLimited(limit, arguments);
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, run.err.constData());
    QVERIFY2(run.exitCode == 1 || !mustFail, "the limit did not bite");
    if (run.exitCode == 1) {
        static const QRegularExpression sentence(
            "^dunmarrow-scan: (.*: )?(out of memory while .*|cannot start a thread: .*)$");
        QVERIFY2(!run.errorLines().isEmpty() &&
                     sentence.match(QString::fromUtf8(run.errorLines().last())).hasMatch(),
                 run.err.constData());
    }
    // Only a whole export may be left: a scan that ended leaves none, a comparison that could
    // not read the older file still writes the new scan (as when that file is missing).
    const QStringList left = QDir(qPath(fixture.path("out"))).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty() || left == QStringList{"new.json"}, qPrintable(left.join(' ')));
    if (!left.isEmpty()) {
        QFile written(qPath(fixture.path("out/new.json")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(written.readAll()).array().size(), 4);
    }
}

// A folder the user cannot read stays in the export, marked; --summary counts it, and a
// comparison with a scan that could read it does not call its contents removed.
void TestScanCli::unreadableFolderSurvivesSummaryAndCompare()
{
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv is missing: cannot run as a user whom permissions refuse");
    FixtureTree fixture;
    fixture.mode("", 0755);
    QVERIFY(QDir(qPath(fixture.root())).mkpath("data/locked/inner"));
    fixture.file("data/locked/inner/hidden", 100);
    fixture.file("data/plain", 5);
    fixture.folder("out");
    fixture.mode("out", 0777);
    const QString data = qPath(fixture.path("data"));
    const QString older = qPath(fixture.path("out/older.json"));
    QCOMPARE(runScan({"-o", older, data}).exitCode, 0); // as root (in CI) it reads everything
    fixture.mode("data/locked", 0);

    const QString newer = qPath(fixture.path("out/newer.json"));
    const Run compared = runScan({"--compare", older, "-o", newer, data}, true);
    QCOMPARE(compared.exitCode, 0);
    QVERIFY2(compared.out.contains(" 0 removed") && !compared.out.contains("removed  "),
             compared.out.constData());
    QVERIFY(compared.err.contains("1 folder could not be read"));
    QFile written(newer);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonArray root = QJsonDocument::fromJson(written.readAll()).array().at(3).toArray();
    QVERIFY(entryNamed(root, "locked").toArray().at(0)["read_error"].toBool());

    const Run summary = runScan({"--summary", newer});
    QCOMPARE(summary.exitCode, 0);
    QVERIFY2(summary.out.contains("read errors: 1\n"), summary.out.constData());
    fixture.mode("data/locked", 0755);
}

// Read elsewhere, "." would name whatever folder the reader is in.
void TestScanCli::writesAbsoluteRoot()
{
    FixtureTree fixture;
    fixture.folder("a");
    fixture.link("a", "toA");
    QProcess process;
    process.setWorkingDirectory(qPath(fixture.root()));
    for (const char* folder : {".", "a/../a", "toA"}) {
        process.start(DUNMARROW_SCAN, {folder});
        QVERIFY(process.waitForFinished(60000));
        const QJsonArray root =
            QJsonDocument::fromJson(process.readAllStandardOutput()).array().at(3).toArray();
        const std::string expected =
            std::string(folder) == "." ? fixture.root() : fixture.path("a");
        QCOMPARE(root.at(0)["name"].toString(), qPath(expected));
    }
}

// Killed at any moment, the scan leaves either the old output or the whole new one, and
// never its hidden temporary file.
void TestScanCli::noTemporaryFileSurvivesSignals()
{
    FixtureTree fixture;
    fixture.folder("data");
    for (int i = 0; i < 40; ++i)
        fixture.chain("data", 1, "d" + std::to_string(i), 10);
    for (int i = 0; i < 3000; ++i)
        fixture.file("data/file-with-a-longer-name-" + std::to_string(i), i);
    fixture.folder("out");
    const QString output = qPath(fixture.path("out/scan.json"));
    const QStringList arguments{"-t", "1", "-o", output, qPath(fixture.path("data"))};
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runScan(arguments).exitCode, 0);
    const qint64 oneRun = std::max<qint64>(timer.elapsed(), 5);
    QRandomGenerator random(20);
    for (int round = 0; round < 60; ++round) {
        QProcess process;
        process.start(DUNMARROW_SCAN, arguments);
        QVERIFY(process.waitForStarted());
        QThread::usleep(random.bounded(quint32(oneRun * 1200)));
        ::kill(pid_t(process.processId()), round % 2 ? SIGINT : SIGTERM);
        QVERIFY(process.waitForFinished(60000));
        const QStringList left =
            QDir(qPath(fixture.path("out"))).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left == QStringList{"scan.json"}, qPrintable(left.join(", ")));
    }
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).array().size(), 4);
}

void TestScanCli::patternFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("problem");
    QTest::newRow("endless device")
        << "/dev/zero"
        << QByteArray(" is a device, not a file of patterns (-X reads a regular file, one "
                      "pattern a line)");
    QTest::newRow("folder") << "/tmp"
                            << QByteArray(" is a folder, not a file of patterns (-X reads a "
                                          "regular file, one pattern a line)");
    QTest::newRow("pipe") << "FIFO"
                          << QByteArray(" is a pipe, not a file of patterns (-X reads a "
                                        "regular file, one pattern a line)");
}

// -X reads only regular files, at once: a device never ends, a folder holds no lines,
// and a pipe without a writer would wait for ever.
void TestScanCli::patternFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, problem);
    FixtureTree fixture;
    if (file == "FIFO") {
        file = qPath(fixture.path("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    }
    const Run run = runScan({"-X", file, qPath(fixture.root())});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines(),
             QList<QByteArray>{"dunmarrow-scan: " + QFile::encodeName(file) + problem});
}

void TestScanCli::patternsThatMatchNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("problem");
    QTest::newRow("empty") << "" << QByteArray("an empty pattern matches nothing");
    QTest::newRow("unclosed bracket")
        << "["
        << QByteArray("\"[\" without its \"]\" matches nothing; write \"\\[\" for a bracket");
    QTest::newRow("bracket holding only ]")
        << "a[]"
        << QByteArray("\"[\" without its \"]\" matches nothing; write \"\\[\" for a bracket");
    QTest::newRow("trailing backslash")
        << "a\\"
        << QByteArray("a pattern ending in \"\\\" matches nothing; write \"\\\\\" for a "
                      "backslash");
    QTest::newRow("trailing slash")
        << "cache/"
        << QByteArray("a pattern ending in \"/\" matches nothing; leave the \"/\" out "
                      "to match a folder");
    QTest::newRow("double slash")
        << "a//b" << QByteArray("\"//\" matches nothing: paths have single \"/\" between names");
}

// A pattern that can never match would leave in what the user meant to leave out.
void TestScanCli::patternsThatMatchNothing()
{
    QFETCH(QString, pattern);
    QFETCH(QByteArray, problem);
    FixtureTree fixture;
    const Run run = runScan({"--exclude", pattern, qPath(fixture.root())});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errorLines(),
             QList<QByteArray>{"dunmarrow-scan: --exclude '" + pattern.toUtf8() + "': " + problem +
                               "; usage: dunmarrow-scan [OPTIONS] [-o FILE] FOLDER"});
    fixture.file("patterns", 0);
    QFile list(qPath(fixture.path("patterns")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("*.tmp\n\n" + pattern.toUtf8() + "\n");
    list.close();
    if (pattern.isEmpty())
        return; // an empty line of a pattern file is skipped
    const Run fromFile = runScan({"-X", list.fileName(), qPath(fixture.root())});
    QCOMPARE(fromFile.exitCode, 2);
    QCOMPARE(fromFile.errorLines(),
             QList<QByteArray>{"dunmarrow-scan: " + QFile::encodeName(list.fileName()) +
                               ", line 3: \"" + pattern.toUtf8() + "\": " + problem});
}

void TestScanCli::pathPatternsMatchAsNcdu_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("folder below") << "a/b";
    QTest::newRow("file below") << "b/c";
    QTest::newRow("glob across folders") << "**/c";
    QTest::newRow("star crosses slashes") << "a/*c";
    QTest::newRow("absolute") << "ROOT/x/b";
    QTest::newRow("name only") << "b";
}

// Patterns holding "/" match the end of an entry's path, as ncdu matches them.
void TestScanCli::pathPatternsMatchAsNcdu()
{
    QFETCH(QString, pattern);
    if (QStandardPaths::findExecutable("ncdu").isEmpty())
        QSKIP("ncdu is not installed (scripts/lib.sh lists it)");
    FixtureTree fixture;
    for (const char* folder : {"a", "a/b", "x", "x/b", "x/b/a"})
        fixture.folder(folder);
    for (const char* file : {"a/b/c", "x/b/c", "x/c", "x/b/a/c", "ac"})
        fixture.file(file, 1);
    pattern.replace("ROOT", qPath(fixture.root()));
    // Paths of what each leaves in: ncdu lists what it left out, marked "excluded".
    const auto kept = [](const QJsonArray& folder, const QString& path, const auto& self,
                         QStringList& out) -> void {
        for (qsizetype i = 1; i < folder.size(); ++i) {
            const QJsonValue entry = folder.at(i);
            const QJsonObject info =
                entry.isArray() ? entry.toArray().at(0).toObject() : entry.toObject();
            if (info.contains("excluded"))
                continue;
            const QString here = path + "/" + info["name"].toString();
            out << here; // a copy: appending below may move the list's items
            if (entry.isArray())
                self(entry.toArray(), here, self, out);
        }
    };
    QProcess ncdu;
    ncdu.start("ncdu", {"--exclude", pattern, "-o", "-", qPath(fixture.root())});
    QVERIFY(ncdu.waitForFinished(60000));
    QStringList expected;
    kept(QJsonDocument::fromJson(ncdu.readAllStandardOutput()).array().at(3).toArray(), "", kept,
         expected);
    const Run run = runScan({"--exclude", pattern, qPath(fixture.root())});
    QCOMPARE(run.exitCode, 0);
    QStringList ours;
    kept(QJsonDocument::fromJson(run.out).array().at(3).toArray(), "", kept, ours);
    expected.sort();
    ours.sort();
    QCOMPARE(ours, expected);
    QVERIFY(ours.size() < 10); // something was left out
}

void TestScanCli::inputChangedWhileReading_data()
{
    // %1: the input, %2: its folder, %3: a part inside the input's root, so that the merge
    // reads the input on its own thread only (the parts that hold none are read ahead on
    // other threads, and may be read twice).
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("change"); // %1: the input, %2: another scan file
    const QString cut = QStringLiteral("dd if=/dev/null of=%1 bs=8192 seek=1 status=none");
    const QString replaced = QStringLiteral("cp %2 %1");
    const QStringList summary{"--summary", "%1"};
    const QStringList mergeJson{"--merge", "%1", "%3", "-o", "%2/merged.json"};
    const QStringList mergeBinary{"--merge",         "%1", "%3", "--format", "binary", "-o",
                                  "%2/merged.dmscan"};
    QTest::newRow("summary, cut") << summary << cut;
    QTest::newRow("summary, replaced") << summary << replaced;
    QTest::newRow("merge into an export, cut") << mergeJson << cut;
    QTest::newRow("merge into an export, replaced") << mergeJson << replaced;
    QTest::newRow("merge into a binary file, cut") << mergeBinary << cut;
    QTest::newRow("merge into a binary file, replaced") << mergeBinary << replaced;
}

// A binary scan file cut short or rewritten in place while the tool reads it: the tool says
// so and fails, without a crash, and leaves no output and no temporary file. The tool is
// stopped as soon as it holds the file's lease for the reading that makes its output, so
// the change comes while it reads.
void TestScanCli::inputChangedWhileReading()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, change);
    // A wide tree for the input, and a small one of another structure to copy over it.
    const auto make = [&](const QString& name, int folders, int files) {
        QFile json(m_big.filePath(name + ".json"));
        if (!json.open(QIODevice::WriteOnly))
            return false;
        json.write("[1,2,{},\n[{\"name\":\"/srv/" + name.toUtf8() + "\"}");
        for (int folder = 0; folder < folders; ++folder) {
            QByteArray text = ",\n[{\"name\":\"folder-" + QByteArray::number(folder) + "\"}";
            for (int file = 0; file < files; ++file)
                text += ",{\"name\":\"file-" + QByteArray::number(file) + "\",\"asize\":1}";
            json.write(text + "]");
        }
        json.write("]]\n");
        json.close();
        return runScan({"--merge", json.fileName(), "--format", "binary", "-o",
                        m_big.filePath(name + ".dmscan")})
                   .exitCode == 0;
    };
    const QString big = m_big.filePath("big.dmscan");
    if (!QFile::exists(big))
        QVERIFY(make("big", 1000, 1000) && make("other", 10, 10));
    QTemporaryDir folder;
    const QString input = folder.filePath("input.dmscan");
    QVERIFY(QFile::copy(big, input));
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(input).constData(), &status), 0);
    const QString nested = m_big.filePath("nested.json");
    QFile part(nested);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write("[1,2,{},\n[{\"name\":\"/srv/big/zz-part\"},{\"name\":\"x\",\"asize\":5}]]\n");
    part.close();
    for (QString& argument : arguments)
        argument.replace("%1", input).replace("%2", folder.path()).replace("%3", nested);
    QProcess tool;
    tool.start(DUNMARROW_SCAN, arguments);
    QVERIFY(tool.waitForStarted());
    // A merge into an export reads each part twice: for its root, then to merge it into its
    // temporary output, which is there by then.
    if (arguments.last().endsWith("merged.json")) {
        const QDir files(folder.path());
        QElapsedTimer timer;
        timer.start();
        while (files.entryList(QDir::Files | QDir::Hidden).size() < 2 && timer.elapsed() < 10000)
            QThread::usleep(100);
        QCOMPARE(files.entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    QVERIFY(waitForLease(tool, status.st_ino, "ACTIVE"));
    ::kill(pid_t(tool.processId()), SIGSTOP);
    QProcess other;
    other.start(
        "sh",
        {"-c", QString(change).replace("%1", input).replace("%2", m_big.filePath("other.dmscan"))});
    const bool breaking = waitForLease(tool, status.st_ino, "BREAKING");
    ::kill(pid_t(tool.processId()), SIGCONT);
    QVERIFY(breaking);
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.readAllStandardError(), "dunmarrow-scan: " + QFile::encodeName(input) +
                                              ": the scan file changed while it was open\n");
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"input.dmscan"});
}

// Device and inode numbers are unsigned 64-bit: the largest one read is written back as read,
// so the output reads again.
void TestScanCli::largestDeviceAndInodeNumbersComeBack()
{
    QTemporaryDir dir;
    QFile json(dir.filePath("in.json"));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(R"([1,2,{"progname":"x","progver":"1","timestamp":1},
[{"name":"/r","asize":0,"dsize":0,"dev":18446744073709551615},
[{"name":"sub","asize":0,"dsize":0,"dev":9223372036854775808},
{"name":"f","asize":5,"dsize":4096,"ino":18446744073709551615,"nlink":2,"hlnkc":true}]]]
)");
    json.close();
    const Run merged = runScan({"--merge", json.fileName(), "-o", dir.filePath("out.json")});
    QVERIFY2(merged.exitCode == 0, merged.err.constData());
    QFile out(dir.filePath("out.json"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    QVERIFY2(text.contains("\"dev\":9223372036854775808") &&
                 text.contains("\"ino\":18446744073709551615"),
             text.constData());
    const Run again = runScan({"--summary", dir.filePath("out.json")});
    QVERIFY2(again.exitCode == 0, again.err.constData());
}

QTEST_GUILESS_MAIN(TestScanCli)
#include "tst_scancli.moc"
