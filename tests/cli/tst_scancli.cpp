// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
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
    void permissionFailures();
    void unlistableRootAsUnprivilegedUser();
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

    // Each record carries its own figures, folders too (a fresh file holds no blocks).
    const auto figures = [](const QString& name, qint64 apparent, qint64 disk) {
        return QJsonObject({{"name", name}, {"asize", apparent}, {"dsize", disk}});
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
    QCOMPARE(root.at(0).toObject(), figures(qPath(fixture.root()), rootSize, rootBlocks));
    QCOMPARE(entryNamed(root, "top").toObject(), figures("top", 3, 0));
    const QJsonArray sub = entryNamed(root, "sub").toArray();
    QCOMPARE(sub.size(), 3);
    const auto [subSize, subBlocks] = own(fixture.path("sub"));
    QCOMPARE(sub.at(0).toObject(), figures("sub", subSize, subBlocks));
    QCOMPARE(entryNamed(sub, "a").toObject(), figures("a", 12, 0));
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

    // A failed scan leaves an existing output file alone.
    QCOMPARE(runScan({"-o", file, "/no/such/folder"}).exitCode, 1);
    QVERIFY(written.seek(0));
    QCOMPARE(written.readAll(), json);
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
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.contains(prefix + "/locked: Permission denied"));
    QVERIFY(lines.contains(prefix + "/searchless/x: Permission denied"));
    const QJsonArray root = QJsonDocument::fromJson(run.out).array().at(3).toArray();
    QCOMPARE(root.size(), 3); // own object, "readable" and "fine"
    QCOMPARE(entryNamed(root, "readable").toObject().value("asize").toInt(), 4);
    QVERIFY(entryNamed(root, "fine").isArray());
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

QTEST_GUILESS_MAIN(TestScanCli)
#include "tst_scancli.moc"
