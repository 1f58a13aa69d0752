// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryScanFixture.h"
#include "ScanFileSummary.h"
#include "ScanTreeBuilder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace BinaryScanFixture;

namespace {

constexpr qint64 kRunMilliseconds = 5000;
// Runs made whatever the time, so that a slow (sanitized, loaded) machine still covers the
// same first mutations: the generator is seeded, so they are the same every time.
constexpr int kFirstRuns = 300;

// A valid file of a few hundred entries: the every-kind export below many folders.
QByteArray seedFile()
{
    QByteArray json = "[1,2,{\"progname\":\"ncdu\",\"timestamp\":1700000000},\n"
                      "[{\"name\":\"/srv\",\"asize\":4096,\"dsize\":4096,\"dev\":2049}";
    for (int folder = 0; folder < 20; ++folder) {
        json += ",\n[{\"name\":\"d" + QByteArray::number(folder) + "\\u0001\xe9\",\"dsize\":4096" +
                (folder % 7 == 0 ? ",\"dev\":7,\"read_error\":true" : "") + "}";
        for (int file = 0; file < 15; ++file)
            json += ",\n{\"name\":\"f" + QByteArray::number(file) +
                    "\",\"asize\":" + QByteArray::number(file * 977LL << (file % 4 * 10)) +
                    ",\"dsize\":" + QByteArray::number(file * 4096) +
                    ",\"mtime\":" + QByteArray::number(file * 86400 * 300) +
                    (file % 5 == 0
                         ? ",\"ino\":" + QByteArray::number(file) + ",\"nlink\":2,\"hlnkc\":true"
                         : QByteArray()) +
                    (file == 4 ? ",\"notreg\":true" : "") + "}";
        json += "]";
    }
    json += "]]\n";
    ScanFileFixture files;
    const ScanFileResult read =
        files.open(files.write("seed.json", json), {ScanFileMeasure::Size::disk, true, true});
    if (read.error)
        qFatal("the seed export does not read: %s", read.error->message().c_str());
    const BinaryScanHeader header{"/srv", "host", "fuzz", 1700000000, false, RecordedScan{}};
    return binaryBytes(*read.scan.tree, header);
}

// Values that lie on the edges of what a field may hold.
std::uint64_t edgeValue(QRandomGenerator& random, std::uint64_t size)
{
    const std::uint64_t values[] = {
        0,          1,        size - 1,       size, size + 1, UINT32_MAX,
        UINT64_MAX, 1u << 20, (1u << 20) - 1, 4096, 16,       UINT32_MAX / 16};
    return values[random.bounded(int(std::size(values)))];
}

QByteArray mutate(QByteArray bytes, QRandomGenerator& random)
{
    const int edits = 1 + int(random.bounded(4));
    for (int i = 0; i < edits && bytes.size() > 8; ++i) {
        // Half the edits hit the header and the first nodes, where the counts are.
        const quint32 span = random.bounded(2) ? quint32(bytes.size()) : 4096 + 512;
        const qsizetype at = qsizetype(random.bounded(std::min(span, quint32(bytes.size() - 8))));
        switch (random.bounded(5)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
            break;
        case 2: {
            const std::uint64_t value = edgeValue(random, std::uint64_t(bytes.size()));
            std::memcpy(bytes.data() + at, &value, random.bounded(2) ? 4 : 8);
            break;
        }
        case 3:
            bytes.truncate(at);
            break;
        default:
            bytes.append(QByteArray(qsizetype(random.bounded(64)), '\x80'));
        }
    }
    return bytes;
}

// Reads everything a view or a writer reads of every entry.
void readEverything(const BinaryScan& scan)
{
    const FolderTree& tree = *scan.tree;
    std::int64_t sum = 0;
    for (std::uint32_t index = 0; index < tree.nodeCount(); ++index) {
        const FolderNode& node = tree.node(index);
        sum += std::int64_t(tree.name(node).size()) + tree.modifiedDay(node) +
               tree.childCount(node) + tree.ownFigures(node).disk +
               std::int64_t(tree.hardLink(node).value_or(HardLink{}).links) +
               std::int64_t(tree.otherDevice(node).value_or(0) & 1) + tree.recordFits(node);
    }
    QVERIFY(sum != 0);
    QVERIFY(!outline(tree.root()).empty());
    ScanFileSummer summer;
    QVERIFY(!BinaryScanReader::walk(scan, "fuzz", summer));
    QCOMPARE(summer.summary().folders + summer.summary().files, tree.nodeCount());
    ScanTreeBuilder builder({});
    QVERIFY(!BinaryScanReader::walk(scan, "fuzz", builder));
    QCOMPARE(builder.finish("1 scan")->nodeCount(), tree.nodeCount());
    QVERIFY(!jsonOf(tree, "/srv").isEmpty());
    QVERIFY(!openBytes(binaryBytes(tree, scan.header)).error);
}

} // namespace

// Random mutations of a valid binary scan file, for a bounded time: each must either open,
// giving a tree that every reader walks to its end, or be refused with the byte offset and
// the fault. Under AddressSanitizer this also shows that no input reads out of bounds.
class TestBinaryScanFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedFilesOpenOrAreRefused();
};

void TestBinaryScanFuzz::mutatedFilesOpenOrAreRefused()
{
    const QByteArray seed = seedFile();
    QVERIFY(!openBytes(seed).error);
    QRandomGenerator random(20261218);
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    int refused = 0;
    while (runs < kFirstRuns || timer.elapsed() < kRunMilliseconds) {
        const QByteArray bytes = mutate(seed, random);
        const BinaryScanResult opened = openBytes(bytes);
        ++runs;
        if (opened.error) {
            ++refused;
            QVERIFY(!opened.scan.tree);
            QVERIFY2(opened.error->problem.starts_with("byte 0x"), opened.error->problem.c_str());
            continue;
        }
        readEverything(opened.scan);
        if (QTest::currentTestFailed())
            qFatal("mutation %d opened but did not read cleanly", runs);
    }
    qInfo("%d mutated files, %d refused", runs, refused);
    QVERIFY(refused > 0 && refused < runs); // both outcomes were exercised
}

QTEST_GUILESS_MAIN(TestBinaryScanFuzz)
#include "tst_binaryscanfuzz.moc"
