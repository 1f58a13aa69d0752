// SPDX-License-Identifier: GPL-3.0-or-later
// The measures of dunmarrow-scan against du and find on one fixture: links to folders,
// a file with two names, a sparse file, excluded names and a nested tmpfs mount (in a
// mount namespace, where the system allows one).
#include "FixtureTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <set>
#include <unistd.h>

struct Measures
{
    bool follow = true;
    bool once = false;
    bool disk = false;
    bool oneFs = false;
    QString exclude;
};
Q_DECLARE_METATYPE(Measures)

namespace {

// Runs `command` and returns its standard output; in a fresh mount namespace with a tmpfs
// (holding one 5,000-byte file) mounted on ROOT/mnt when `mount` is set.
QByteArray run(const QStringList& command, const std::string& root, bool mount)
{
    QProcess process;
    if (mount) {
        const QString script = QStringLiteral(
            "mount -t tmpfs none \"$1/mnt\" && head -c 5000 /dev/urandom >\"$1/mnt/inside\" "
            "&& shift && exec \"$@\"");
        const QStringList prefix = ::geteuid() == 0 ? QStringList{"-m"} : QStringList{"-Urm"};
        process.start("unshare",
                      prefix + QStringList{"sh", "-c", script, "sh", QString::fromStdString(root)} +
                          command);
    } else {
        process.start(command.first(), command.mid(1));
    }
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput();
}

bool namespacesAllowed()
{
    const QStringList prefix = ::geteuid() == 0 ? QStringList{"-m"} : QStringList{"-Urm"};
    return QProcess::execute("unshare", prefix + QStringList{"true"}) == 0;
}

// Sums `find` lines ("TYPE DEV INODE LINKS SIZE BLOCKS") by the measures: folders add
// their blocks only when counting disk usage; files with several names count once if asked.
qint64 findTotal(const QByteArray& lines, const Measures& m)
{
    qint64 total = 0;
    std::set<std::pair<QByteArray, QByteArray>> seen;
    for (const QByteArray& line : lines.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 6)
            continue;
        const bool folder = f[0] == "d";
        if (!folder && m.once && f[3].toLongLong() > 1 && !seen.insert({f[1], f[2]}).second)
            continue;
        if (m.disk)
            total += f[5].toLongLong() * 512;
        else if (!folder)
            total += f[4].toLongLong();
    }
    return total;
}

// Sums an export's figures the way ncdu does: every record, files with "hlnkc" once.
void exportTotals(const QJsonArray& folder, qint64& apparent, qint64& disk, std::set<qint64>& seen)
{
    for (const QJsonValue& value : folder) {
        if (value.isArray()) {
            exportTotals(value.toArray(), apparent, disk, seen);
            continue;
        }
        const QJsonObject entry = value.toObject();
        if (entry.value("hlnkc").toBool() && !seen.insert(entry.value("ino").toInteger()).second)
            continue;
        apparent += entry.value("asize").toInteger();
        disk += entry.value("dsize").toInteger();
    }
}

} // namespace

class TestScanMeasures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void totals_data();
    void totals();

private:
    FixtureTree m_fixture;
};

void TestScanMeasures::initTestCase()
{
    m_fixture.folder("a");
    QVERIFY(QProcess::execute("sh", {"-c",
                                     "head -c 3000 /dev/urandom >\"$0/a/data\" && "
                                     "head -c 7000 /dev/urandom >\"$0/a/shared\"",
                                     QString::fromStdString(m_fixture.root())}) == 0);
    m_fixture.file("a/sparse", 10 << 20);
    m_fixture.folder("b");
    QVERIFY(::link(m_fixture.path("a/shared").c_str(), m_fixture.path("b/shared").c_str()) == 0);
    m_fixture.link("a", "toA");
    m_fixture.file("b/x.tmp", 200);
    m_fixture.folder("cache.tmp");
    m_fixture.file("cache.tmp/big", 5000);
    m_fixture.folder("mnt");
}

void TestScanMeasures::totals_data()
{
    QTest::addColumn<Measures>("measures");
    QTest::addColumn<bool>("mount");
    for (int bits = 0; bits < 16; ++bits) {
        const Measures m{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), {}};
        QTest::addRow("%s %s %s %s", m.follow ? "-L" : "-P", m.once ? "once" : "every",
                      m.disk ? "disk" : "apparent", m.oneFs ? "-x" : "all")
            << m << false;
    }
    QTest::newRow("-P once disk, exclude") << Measures{false, true, true, false, "*.tmp"} << false;
    QTest::newRow("-L every apparent, exclude")
        << Measures{true, false, false, false, "*.tmp"} << false;
    for (int bits = 0; bits < 4; ++bits) {
        const Measures m{false, true, bool(bits & 1), bool(bits & 2), {}};
        QTest::addRow("mount %s %s", m.disk ? "disk" : "apparent", m.oneFs ? "-x" : "all")
            << m << true;
    }
}

void TestScanMeasures::totals()
{
    QFETCH(Measures, measures);
    QFETCH(bool, mount);
    if (mount && !namespacesAllowed())
        QSKIP("mount namespaces are not allowed here");
    const QString root = QString::fromStdString(m_fixture.root());
    const Measures& m = measures;

    QStringList scan{DUNMARROW_SCAN, m.follow ? "-L" : "-P"};
    QStringList find{"find", m.follow ? "-L" : "-P", root};
    QStringList du{"du", "-s", m.disk ? "-B1" : "-b", m.follow ? "-L" : "-P"};
    if (m.once)
        scan << "--hard-links-once";
    else
        du << "-l";
    scan << (m.disk ? "--disk-usage" : "--apparent-size");
    if (m.oneFs) {
        scan << "-x";
        find << "-xdev";
        du << "-x";
    }
    if (!m.exclude.isEmpty()) {
        scan << "--exclude" << m.exclude;
        find << "-name" << m.exclude << "-prune"
             << "-o";
        du << "--exclude=" + m.exclude;
    }
    find << "-printf"
         << "%y %D %i %n %s %b\n";
    const QByteArray json = run(scan << root, m_fixture.root(), mount);
    const QJsonArray document = QJsonDocument::fromJson(json).array();
    QVERIFY2(document.size() == 4, json.left(300).constData());
    const qint64 total = document.at(2)["dunmarrow"]["total"].toInteger(-1);

    QCOMPARE(total, findTotal(run(find, m_fixture.root(), mount), m));
    // du adds folders' own lengths and, with -L, counts every object once; it matches where
    // those rules agree with ours.
    if (m.disk && !(m.follow && m.once))
        QCOMPARE(total, run(du << root, m_fixture.root(), mount).split('\t').first().toLongLong());

    // Whatever the scan counted, the export's figures give du's totals to a reader.
    if (!m.follow) {
        qint64 apparent = 0;
        qint64 disk = 0;
        std::set<qint64> seen;
        exportTotals(document.at(3).toArray(), apparent, disk, seen);
        QStringList duAll{"du", "-s", "-P"};
        if (m.oneFs)
            duAll << "-x";
        if (!m.exclude.isEmpty())
            duAll << "--exclude=" + m.exclude;
        QCOMPARE(disk, run(QStringList(duAll) << "-B1" << root, m_fixture.root(), mount)
                           .split('\t')
                           .first()
                           .toLongLong());
        QCOMPARE(apparent, run(QStringList(duAll) << "-b" << root, m_fixture.root(), mount)
                               .split('\t')
                               .first()
                               .toLongLong());
    }
}

QTEST_GUILESS_MAIN(TestScanMeasures)
#include "tst_scanmeasures.moc"
