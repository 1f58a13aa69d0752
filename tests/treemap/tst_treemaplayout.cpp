// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileKinds.h"
#include "SquarifiedLayout.h"
#include "TreeFixture.h"
#include "TreemapLayout.h"

#include <QTest>
#include <algorithm>
#include <numeric>

namespace {

// The plain layout to beat: one strip per size across the longer side.
std::vector<QRectF> sliceAndDice(const std::vector<double>& sizes, const QRectF& bounds)
{
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    std::vector<QRectF> out;
    double offset = 0;
    const bool across = bounds.width() >= bounds.height();
    for (double size : sizes) {
        // Each strip takes its share of the longer side: sizes 3 and 1 in a 4 by 1 rectangle get
        // lengths 4 * 3 / 4 = 3 and 1. The sizes must not sum to 0.
        const double length = (across ? bounds.width() : bounds.height()) * size / total;
        out.push_back(across ? QRectF(bounds.x() + offset, bounds.y(), length, bounds.height())
                             : QRectF(bounds.x(), bounds.y() + offset, bounds.width(), length));
        offset += length;
    }
    return out;
}

// Each tile counts the same whatever its area, so thin slivers weigh as much as large tiles. The
// list must not be empty, as the sum is divided by its length.
double meanRatio(const std::vector<QRectF>& rects)
{
    double sum = 0;
    for (const QRectF& rect : rects)
        sum += aspectRatio(rect);
    return sum / double(rects.size());
}

double worstRatio(const std::vector<QRectF>& rects)
{
    double worst = 0;
    for (const QRectF& rect : rects)
        worst = std::max(worst, aspectRatio(rect));
    return worst;
}

bool overlaps(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    // Neighbours share an edge, and rounding may push one a hair over the other, so only an
    // overlap wider and higher than a millionth counts.
    return common.width() > 1e-6 && common.height() > 1e-6;
}

} // namespace

// Tests the layout from the inside out: squarify() on one flat list of sizes, then layoutTreemap()
// on whole folder trees, then the classifier that maps file names to kinds.
class TestTreemapLayout : public QObject
{
    Q_OBJECT

private slots:
    void squarifiedLevel_data()
    {
        QTest::addColumn<QList<double>>("sizes");
        QTest::addColumn<QRectF>("bounds");
        // The sizes sum to 24, the area of the 6 by 4 bounds, so each size is also the area its
        // tile must get.
        QTest::newRow("paper example") << QList<double>{6, 6, 4, 3, 2, 2, 1} << QRectF(0, 0, 6, 4);
        QTest::newRow("one") << QList<double>{5} << QRectF(10, 20, 300, 100);
        QTest::newRow("equal") << QList<double>(30, 1.0) << QRectF(0, 0, 1600, 1000);
        // Higher than wide, so the plain layout stacks its strips downwards here.
        QTest::newRow("tall bounds")
            << QList<double>{50, 20, 20, 5, 3, 1, 1} << QRectF(0, 0, 40, 900);
        // The small sizes get almost nothing: 10 of about 1e9 in 480000 square pixels is about
        // 0.005 of one.
        QTest::newRow("one dominant") << QList<double>{1e9, 10, 5, 1} << QRectF(0, 0, 800, 600);
        QTest::newRow("geometric")
            << QList<double>{512, 256, 128, 64, 32, 16, 8, 4, 2, 1} << QRectF(5, 5, 640, 480);
        // Squares from 250000 down to 1, added largest first like the sizes in the other rows.
        QList<double> many;
        for (int i = 500; i > 0; --i)
            many.append(double(i) * i);
        QTest::newRow("many") << many << QRectF(0, 0, 1600, 1000);
    }

    void squarifiedLevel()
    {
        QFETCH(QList<double>, sizes);
        QFETCH(QRectF, bounds);
        const std::vector<double> values(sizes.begin(), sizes.end());
        const std::vector<QRectF> rects = squarify(values, bounds);
        QCOMPARE(rects.size(), values.size());
        const double total = std::accumulate(values.begin(), values.end(), 0.0);
        const double area = bounds.width() * bounds.height();
        // Tiles on the border may stick out by a rounding error, so the bounds are widened by a
        // millionth on each side.
        const QRectF slack = bounds.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // A tile's area must match its share of the total: in the first row, size 4 wants 24 *
            // 4 / 24 = 4.
            const double wanted = area * values[i] / total;
            const double got = rects[i].width() * rects[i].height();
            // Within a pixel's rounding: one pixel row along the longer side at most.
            QVERIFY2(std::abs(got - wanted) <= std::max(1e-6 * area, 1e-9),
                     qPrintable(QStringLiteral("tile %1: %2 vs %3").arg(i).arg(got).arg(wanted)));
            QVERIFY(slack.contains(rects[i]));
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                QVERIFY(!overlaps(rects[i], rects[j]));
        }
        const std::vector<QRectF> plain = sliceAndDice(values, bounds);
        // The small allowance lets a tie pass, as with a single size, where both layouts fill the
        // bounds with one tile.
        QVERIFY(meanRatio(rects) <= meanRatio(plain) + 1e-9);
        QVERIFY(worstRatio(rects) <= worstRatio(plain) + 1e-9);
    }

    void zeroSizesGetNoArea()
    {
        const std::vector<double> values{3, 1, 0, 0};
        const std::vector<QRectF> rects = squarify(values, QRectF(0, 0, 4, 1));
        // QCOMPARE on doubles allows a relative error only, so against 0.0 the area must be
        // exactly zero.
        QCOMPARE(rects[2].width() * rects[2].height(), 0.0);
        QCOMPARE(rects[0].width() * rects[0].height(), 3.0);
    }

    void nestedTilesStayInsideTheirFolder()
    {
        // The files hold 1300 bytes, 800 of them below "a". "empty" and "zero" add nothing and
        // must not get a tile.
        const auto tree = buildFixtureTree(folder(
            "root", {folder("a", {file("x", 400), file("y", 300), folder("z", {file("w", 100)})}),
                     file("b", 500), folder("empty", {}), file("zero", 0)}));
        const QRectF bounds(0, 0, 400, 300);
        const std::vector<MapTile> tiles = layoutTreemap(tree->root(), bounds);
        QVERIFY(!tiles.empty());
        QCOMPARE(tiles.front().rect, bounds);
        QCOMPARE(tiles.front().kind, MapTile::Folder);
        double leafArea = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const QRectF inner = tiles[i].rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
            // A folder's descendants follow it directly in the list, up to but not including
            // subtreeEnd, so this range is its whole subtree.
            for (std::size_t j = i + 1; j < tiles[i].subtreeEnd; ++j)
                QVERIFY(inner.contains(tiles[j].rect));
            // A folder's rectangle covers the same area as its children, so adding it too would
            // count that area twice.
            if (tiles[i].kind != MapTile::Folder)
                leafArea += tiles[i].rect.width() * tiles[i].rect.height();
        }
        QVERIFY(std::abs(leafArea - 400 * 300) < 1e-3); // leaves cover the map once
        QCOMPARE(tiles.size(), std::size_t(7)); // root, a, x, y, z, w, b: nothing for 0 bytes
    }

    void smallEntriesAreDrawnAsTheirFolder()
    {
        std::vector<FixtureEntry> files{file("big", 1'000'000)};
        // Together 10000 of 1010000 bytes. On a map of 10000 square pixels one such file would get
        // about 0.1 square pixel, all of them about 99.
        for (int i = 0; i < 1000; ++i)
            files.push_back(file("tiny" + std::to_string(i), 10));
        const auto tree = buildFixtureTree(folder("root", std::move(files)));
        const std::vector<MapTile> tiles = layoutTreemap(tree->root(), QRectF(0, 0, 100, 100));
        QCOMPARE(tiles.size(), std::size_t(3)); // root, big, and the rest together
        QCOMPARE(tiles[2].kind, MapTile::Rest);
        // The shared tile stands for many files, so it carries the index of the folder that holds
        // them.
        QCOMPARE(tiles[2].node, tree->root().index());
        // The point lies in the root's tile 0 as well; the inner tile must win. A point outside
        // the map gives -1.
        QCOMPARE(tileAt(tiles, tiles[1].rect.center()), 1);
        QCOMPARE(tileAt(tiles, QPointF(-1, 5)), -1);
    }

    void kindsFromNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("jpeg") << QByteArray("IMG_001.JPG") << int(FileKind::Images);
        QTest::newRow("video") << QByteArray("film.mkv") << int(FileKind::Video);
        QTest::newRow("audio") << QByteArray("song.flac") << int(FileKind::Audio);
        QTest::newRow("pdf") << QByteArray("paper.pdf") << int(FileKind::Documents);
        QTest::newRow("odt") << QByteArray("letter.odt") << int(FileKind::Documents);
        QTest::newRow("tar.gz") << QByteArray("backup.tar.gz") << int(FileKind::Archives);
        QTest::newRow("zip") << QByteArray("a.zip") << int(FileKind::Archives);
        QTest::newRow("c++") << QByteArray("main.cpp") << int(FileKind::Code);
        // The text after the last dot is "13", so the ending alone would not tell that this is a
        // library.
        QTest::newRow("versioned library")
            << QByteArray("libz.so.1.2.13") << int(FileKind::Executables);
        QTest::newRow("no extension") << QByteArray("README") << int(FileKind::Other);
        // The only dot leads the name, so "bashrc" does not count as an extension.
        QTest::newRow("dot file") << QByteArray(".bashrc") << int(FileKind::Other);
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.\xff\xfe") << int(FileKind::Other);
    }

    void kindsFromNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, kind);
        KindClassifier kinds;
        // The raw bytes are passed without a text conversion, so the name that is not UTF-8
        // arrives unchanged. The view points into name, which must outlive it.
        const std::string_view view(name.constData(), std::size_t(name.size()));
        QCOMPARE(int(kinds.kindOf(view)), kind);
        QCOMPARE(int(kinds.kindOf(view)), kind); // the cached answer
    }
};

QTEST_GUILESS_MAIN(TestTreemapLayout)
#include "tst_treemaplayout.moc"
