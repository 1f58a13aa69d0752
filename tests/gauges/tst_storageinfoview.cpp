// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapacityGaugeView.h"
#include "GaugeColors.h"
#include "StorageInfoView.h"
#include "VolumeCellView.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

// Builds StorageInfoView from made-up volumes and checks its cells, without asking the system for
// real disks. The helpers reduce a view to lists of strings (gauge numbers, label texts, grid
// positions), so one comparison covers both content and order. The tests use decimal units, and
// most finish without showing a window, so sizes and texts have to be right straight after
// construction.
constexpr qint64 GB = 1000LL * 1000 * 1000;

// The id and the mount path both derive from the name, so volumes in one list need different names
// to be told apart.
VolumeInfo volume(const QString& name, qint64 total, qint64 free, const QString& type = "ext4")
{
    return {"id:" + name, name, total, free, QUrl::fromLocalFile("/mnt/" + name + "/"), type};
}

QStringList gaugeNumbers(const StorageInfoView& view)
{
    QStringList numbers;
    for (const VolumeCellView* cell : view.cells())
        numbers.append(cell->gauge()->numberText());
    return numbers;
}

QStringList labelTexts(const QWidget& widget)
{
    // findChildren searches all levels below the widget, so this works for one cell as well as for
    // the whole view.
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// Where each cell sits in the grid, as "row,column".
QStringList cellPositions(const StorageInfoView& view)
{
    QStringList positions;
    for (const VolumeCellView* cell : view.cells()) {
        // Relies on the cells' parent widget having a grid layout that holds the cells directly;
        // wrapping cells in a further widget would break this lookup.
        auto* grid = qobject_cast<QGridLayout*>(cell->parentWidget()->layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
        positions.append(QStringLiteral("%1,%2").arg(row).arg(column));
    }
    return positions;
}

} // namespace

class TestStorageInfoView : public QObject
{
    Q_OBJECT

private slots:
    void showsOneCellPerVolumeInListOrder()
    {
        // Five volumes in two columns fill three rows, the last one half empty. A has 20 of 100
        // free, so 80 percent is used; D has no capacity at all and must show an empty number
        // rather than divide by zero.
        const QList<VolumeInfo> volumes{volume("A", 100, 20), volume("B", 100, 60),
                                        volume("C", 100, 100), volume("D", 0, 0),
                                        volume("E", 100, 25)};
        StorageInfoView view(volumes, 2, true);
        QCOMPARE(view.cells().size(), 5);
        QCOMPARE(cellPositions(view), (QStringList{"0,0", "0,1", "1,0", "1,1", "2,0"}));
        QCOMPARE(gaugeNumbers(view), (QStringList{"80", "40", "0", "", "75"}));
        for (const VolumeCellView* cell : view.cells())
            QCOMPARE(cell->width(), 140);
    }

    void showsTheFreePercentageWithTheUsedColour()
    {
        // 100 of 500 free gives the number 20, but the band stays red because it follows the 80
        // percent in use, not the number shown.
        StorageInfoView view({volume("A", 500, 100)}, 4, false);
        const CapacityGaugeView* gauge = view.cells().first()->gauge();
        QCOMPARE(gauge->numberText(), QStringLiteral("20"));
        QCOMPARE(gauge->reading().band, GaugeBand::red);
    }

    void writesNameCapacityFreeAndType()
    {
        StorageInfoView view({volume("Backup", 500 * GB, 250 * GB, "btrfs")}, 1, true);
        const VolumeCellView* cell = view.cells().first();
        const QStringList expected{"Backup", "500.00 GB\n250.00 GB free", "btrfs"};
        QCOMPARE(cell->texts(), expected);
        QCOMPARE(labelTexts(*cell), expected);
    }

    void elidesWhatDoesNotFitAndKeepsItAsTooltip()
    {
        const QString name = "/run/media/alice/A label far too long for a small cell";
        StorageInfoView view({volume(name, 100, 50)}, 1, true);
        // The name label is the first one in the cell, as the order of texts in the test above
        // shows.
        const QLabel* label = view.cells().first()->findChildren<QLabel*>().first();
        QVERIFY(label->text() != name);
        QCOMPARE(label->toolTip(), name);
        QVERIFY(label->sizeHint().width() <= 140 - CapacityGaugeView::kDiameter);
    }

    void rebuildsFromNewInputs()
    {
        StorageInfoView view({volume("A", 100, 20), volume("B", 100, 50)}, 4, true);
        // Shown before the rebuild on purpose: Qt keeps a child hidden when it is added to a
        // parent that is already visible, so the new cell has to be made visible explicitly.
        view.show();
        view.setVolumes({volume("C", 100, 10)}, 1, false);
        QCOMPARE(view.cells().size(), 1);
        QVERIFY(view.cells().first()->isVisible());
        QCOMPARE(gaugeNumbers(view), QStringList{"10"});
        // No event loop runs between the rebuild and this check, so old cells merely queued with
        // deleteLater would still be counted.
        QCOMPARE(view.findChildren<VolumeCellView*>().size(), 1);
        view.setVolumes({}, 4, true);
        QVERIFY(view.cells().isEmpty());
        QVERIFY(labelTexts(view).isEmpty());
    }

    void treatsAColumnCountBelowOneAsOne()
    {
        StorageInfoView view({volume("A", 100, 20), volume("B", 100, 50)}, 0, true);
        QCOMPARE(view.columns(), 1);
        QCOMPARE(cellPositions(view), (QStringList{"0,0", "1,0"}));
    }

    void fillsTheRingClockwiseFromTheTop()
    {
        CapacityGaugeView gauge(GaugeReading{25, 25, GaugeBand::red});
        const QImage image = gauge.grab().toImage();
        // Points on the ring at half past one (inside the quarter arc) and half past seven.
        const qreal radius = CapacityGaugeView::kDiameter / 2.0 - 3.5;
        const qreal centre = CapacityGaugeView::kDiameter / 2.0;
        // 0.7071 is the sine and cosine of 45 degrees, which puts both points on the diagonal.
        // Widget y grows downwards, so centre - step is above the centre.
        const qreal step = radius * 0.7071;
        const QColor filled = image.pixelColor(int(centre + step), int(centre - step));
        const QColor track = image.pixelColor(int(centre - step), int(centre + step));
        const QColor red = gaugeBandColor(GaugeBand::red, false);
        QCOMPARE(filled.rgb(), red.rgb());
        // The dim track lies between the band colour and the background.
        const QColor background = image.pixelColor(0, 0);
        QVERIFY(track.rgb() != red.rgb() && track.rgb() != background.rgb());
        QCOMPARE(gauge.numberText(), QStringLiteral("25"));
    }

    void fitsTheDesktopWidgetSizes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("space");
        // The widget's own caption and margins take about 40 points of its height.
        QTest::newRow("small: one volume") << 1 << 1 << QSize(170, 130);
        // Two cells of 140 take 280 of the 364 points, which leaves 84 for spacing and margins.
        QTest::newRow("medium: four volumes") << 4 << 2 << QSize(364, 130);
        QTest::newRow("large: eight volumes") << 8 << 2 << QSize(364, 342);
    }
    void fitsTheDesktopWidgetSizes()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QSize, space);
        QList<VolumeInfo> volumes;
        for (int i = 0; i < count; ++i)
            volumes.append(volume(QString::number(i), 1000 * GB, 999 * GB));
        StorageInfoView view(volumes, columns, true);
        // Takes the larger of the two hints in each direction, so neither may exceed the space.
        const QSize needed = view.minimumSizeHint().expandedTo(view.sizeHint());
        QVERIFY2(needed.width() <= space.width() && needed.height() <= space.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    }
};

QTEST_MAIN(TestStorageInfoView)
#include "tst_storageinfoview.moc"
