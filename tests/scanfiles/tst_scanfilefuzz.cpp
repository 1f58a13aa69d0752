// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

constexpr qint64 kRunMilliseconds = 3000;
// Runs made whatever the time, so that a slow (sanitized, loaded) machine still covers the
// same first mutations: the generator is seeded, so they are the same every time.
constexpr int kFirstRuns = 60;

// A valid export of a few hundred entries with escapes, raw bytes, links and nesting.
QByteArray seedExport()
{
    QByteArray text = "[1,2,{\"progname\":\"ncdu\",\"timestamp\":1700000000},\n"
                      "[{\"name\":\"/srv\",\"asize\":4096,\"dsize\":4096,\"dev\":2049}";
    for (int folder = 0; folder < 20; ++folder) {
        text += ",\n[{\"name\":\"d" + QByteArray::number(folder) + "\\u0001\xe9\",\"dsize\":4096}";
        for (int file = 0; file < 15; ++file) {
            text += ",\n{\"name\":\"f\\\"" + QByteArray::number(file) +
                    "\",\"asize\":" + QByteArray::number(file * 977) +
                    ",\"dsize\":" + QByteArray::number(file * 4096) +
                    (file % 5 == 0
                         ? ",\"ino\":" + QByteArray::number(file) + ",\"nlink\":2,\"hlnkc\":true"
                         : QByteArray()) +
                    (file == 3 ? ",\"excluded\":\"pattern\"" : "") + "}";
        }
        text += "]";
    }
    return text + "]]\n";
}

QByteArray mutate(QByteArray bytes, QRandomGenerator& random)
{
    static const QByteArray tokens[] = {
        "[",    "]",  "{",    "}",   ",", ":", "\"", "\\", "\\u", "-", "9999999999999999999999",
        "\xff", "\n", "true", "null"};
    const int edits = 1 + int(random.bounded(4));
    for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
        switch (random.bounded(5)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.insert(at, tokens[random.bounded(int(std::size(tokens)))]);
            break;
        case 2:
            bytes.remove(at, 1 + qsizetype(random.bounded(8)));
            break;
        case 3:
            bytes.truncate(at);
            break;
        default:
            bytes.insert(at, bytes.mid(qsizetype(random.bounded(quint32(bytes.size()))), 64));
        }
    }
    return bytes;
}

} // namespace

// Random mutations of a valid export, for a bounded time: each must either read, giving a
// consistent tree, or fail with a placed message. Under AddressSanitizer this also shows
// that no input reads or writes out of bounds.
class TestScanFileFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedExportsReadOrFailCleanly();
};

void TestScanFileFuzz::mutatedExportsReadOrFailCleanly()
{
    ScanFileFixture files;
    const QByteArray seed = seedExport();
    QVERIFY(!files.open(files.write("seed.json", seed)).error);
    QRandomGenerator random(20261217);
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    int failures = 0;
    while (runs < kFirstRuns || timer.elapsed() < kRunMilliseconds) {
        const QByteArray bytes = mutate(seed, random);
        const bool compress = runs % 8 == 0;
        const std::string file =
            compress ? files.writeGzip("fuzz.gz", bytes) : files.write("fuzz.json", bytes);
        const ScanFileResult result = files.open(file);
        ++runs;
        if (result.error) {
            ++failures;
            QVERIFY(!result.scan.tree);
            QVERIFY(result.error->line >= 1 && result.error->offset <= std::uint64_t(bytes.size()));
            QVERIFY(!result.error->message().empty());
            continue;
        }
        const FolderTree& tree = *result.scan.tree;
        QVERIFY(tree.root().isFolder());
        QVERIFY(tree.root().size() >= 0);
        QVERIFY(!outline(tree.root()).empty());
    }
    qInfo("%d mutated exports, %d rejected", runs, failures);
    QVERIFY(failures > 0 && failures < runs); // both outcomes were exercised
}

QTEST_GUILESS_MAIN(TestScanFileFuzz)
#include "tst_scanfilefuzz.moc"
