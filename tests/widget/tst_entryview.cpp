// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dunmarrow_WidgetBundle.h"
#include "Dunmarrow_WidgetEntryView.h"
#include "EntryRendering.h"
#include "ExtensionCatalog.h"
#include "StorageInfoView.h"
#include "VolumesForFamily.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace dunmarrow;

// Puts sample volumes through the widget's own drawing path and checks what comes out. A
// SimpleEntry goes into makeFace, renderFace turns the face into an image that is saved under
// RENDER_DIR, and the child widgets are then compared with the entry. initTestCase runs before the
// other slots, so the folder exists when the first picture is written. The remaining tests need no
// face: they check the backdrop colour, the widget the bundle offers with its default settings,
// and the built plugin as the catalog loads it.
class TestEntryView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QDir().mkpath(RENDER_DIR); }

    void renders_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<int>("volumeCount");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("columns");
        for (WidgetFamily family : allWidgetFamilies) {
            // renders() passes its volumes on uncut, so the cut to what a family shows happens
            // here. Columns follow from the count: 1 volume gives 1 column, any other count gives
            // 2.
            const int count = int(volumesForFamily(sampleVolumes(9), family).size());
            for (bool full : {true, false}) {
                // The row name also becomes the picture's file name, so two rows with the same
                // name would overwrite each other's image.
                const QString name = widgetFamilyKey(family) + (full ? "_full" : "_free");
                QTest::newRow(qPrintable(name)) << family << count << full << (count == 1 ? 1 : 2);
            }
        }
        QTest::newRow("systemMedium_one_volume") << WidgetFamily::systemMedium << 1 << true << 1;
        QTest::newRow("systemMedium_two_volumes") << WidgetFamily::systemMedium << 2 << true << 2;
        // An empty list still expects 2 columns, since only a count of exactly 1 narrows the grid.
        QTest::newRow("systemMedium_no_volumes") << WidgetFamily::systemMedium << 0 << false << 2;
        QTest::newRow("systemSmall_no_volumes") << WidgetFamily::systemSmall << 0 << true << 2;
    }
    void renders()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(int, volumeCount);
        QFETCH(bool, full);
        QFETCH(int, columns);
        const SimpleEntry entry{QDateTime::currentDateTime(), sampleVolumes(volumeCount), full};
        auto face = makeFace(entry, family);
        const QImage image = renderFace(*face);
        QVERIFY(
            image.save(QStringLiteral(RENDER_DIR "/widget_%1.png").arg(QTest::currentDataTag())));

        QCOMPARE(face->findChild<QLabel*>("caption")->text(),
                 full ? "PERCENT FULL" : "PERCENT FREE");
        const auto* gauges = face->findChild<StorageInfoView*>();
        QCOMPARE(gauges->columns(), columns);
        QCOMPARE(gauges->showPercentFull(), full);
        QCOMPARE(gauges->volumes(), entry.volumes);
        // Everything the view needs fits inside the widget's content area.
        const QSize room =
            face->size() - 2 * QSize(WidgetFace::kContentMargin, WidgetFace::kContentMargin);
        // The minimum is compared, not the actual size: a view squeezed into the face would report
        // the size it was given and hide the overflow.
        const QSize needed = face->view()->minimumSizeHint();
        QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
                 qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
    }

    void backdropIsATranslucentNeutralFill()
    {
        const QColor fill = Dunmarrow_Widget::tertiaryFill(QPalette());
        QVERIFY(fill.alphaF() > 0 && fill.alphaF() < 0.5);
        // Zero saturation means red, green and blue are equal, so the fill tints nothing behind
        // it.
        QCOMPARE(fill.hslSaturation(), 0);
    }

    void bundleOffersOneWidgetWithTheDefaults()
    {
        const auto widgets = Dunmarrow_WidgetBundle::body();
        QCOMPARE(widgets.size(), 1);
        QCOMPARE(widgets.first()->kind(), "Dunmarrow_Widget");
        // No value is passed in, so what comes back is what the intent declares as defaults.
        const IntentValues defaults = normalizedIntentValues(widgets.first()->intent(), {});
        QCOMPARE(defaults.value("updateInterval").toLongLong(), 5);
        QCOMPARE(defaults.value("showPercentFull").toBool(), true);
    }

    void pluginLoadsIntoTheHost()
    {
        ExtensionCatalog catalog;
        catalog.loadFolder(WIDGET_PLUGIN_DIR);
        QCOMPARE(catalog.widgets().size(), 1);
        const InstalledWidget* widget = catalog.find("Dunmarrow_Widget");
        // QVERIFY leaves the test when the lookup gave null, so the lines below may dereference
        // the pointer.
        QVERIFY(widget);
        QCOMPARE(widget->extensionName, "Dunmarrow");
        QCOMPARE(widget->definition->intent().title, "Dunmarrow");
    }
};

QTEST_MAIN(TestEntryView)
#include "tst_entryview.moc"
