// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real host on a virtual X server with one volume widget of each size placed
// from a prepared configuration file, and checks the screen picture shows them.
#include "PlacementStore.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dunmarrow;

namespace {

// The same list serves twice: it is saved as the host's configuration, and later it tells where in
// the screenshot to look. The host runs as a child process under xvfb-run, writes the picture and
// exits; the test then counts colours inside each widget's area and in one spot left free.
// Positions therefore have to keep the widgets apart, inside 1280x720 and clear of the strip at x
// 1200 to 1259. The second entry also carries a setting, so a stored value passes through the file
// as well.
const QList<PlacedWidget> placed{{QUuid::createUuid(),
                                  QStringLiteral("Dunmarrow_Widget"),
                                  WidgetFamily::systemSmall,
                                  {20, 20},
                                  {}},
                                 {QUuid::createUuid(),
                                  QStringLiteral("Dunmarrow_Widget"),
                                  WidgetFamily::systemMedium,
                                  {220, 20},
                                  {{QStringLiteral("showPercentFull"), false}}},
                                 {QUuid::createUuid(),
                                  QStringLiteral("Dunmarrow_Widget"),
                                  WidgetFamily::systemLarge,
                                  {20, 220},
                                  {}},
                                 {QUuid::createUuid(),
                                  QStringLiteral("Dunmarrow_Widget"),
                                  WidgetFamily::systemExtraLarge,
                                  {420, 220},
                                  {}}};

// Looks at every second pixel in both directions, a quarter of the area. bottom() and right() of a
// QRect are the last pixels inside it, hence <=. A 60x180 area gives 30 x 90 = 2700 samples.
int distinctColours(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

class TestHostOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void showsEveryPlacedWidget()
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("WidgetHost.conf"));
        // The file has to be complete before the host starts, since the host takes its widgets
        // from it.
        QVERIFY(PlacementStore(config).save(placed));
        const QString picture = QStringLiteral(SCREENSHOT_DIR "/widget-host-on-screen.png");
        // A picture left by an earlier run would otherwise pass for this one if the host wrote
        // none.
        QFile::remove(picture);

        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set explicitly, because a platform inherited from the surrounding session, such as
        // offscreen, would bypass the virtual X server.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -a xvfb-run looks for a free display number, so parallel runs do not collide; -s
        // hands the screen size on to Xvfb.
        host.start(xvfbRun,
                   {QStringLiteral("-a"), QStringLiteral("-s"),
                    QStringLiteral("-screen 0 1280x720x24"), QStringLiteral(HOST_EXECUTABLE),
                    QStringLiteral("--plugin-dir"), QStringLiteral(WIDGET_PLUGIN_DIR),
                    QStringLiteral("--config"), config, QStringLiteral("--screenshot"), picture});
        QVERIFY(host.waitForFinished(120'000));
        QCOMPARE(host.exitCode(), 0);

        const QImage image(picture);
        // Also catches a missing or unreadable picture, as a null image has the size 0x0. The
        // numbers must match the -screen argument above.
        QCOMPARE(image.size(), QSize(1280, 720));
        for (const PlacedWidget& widget : placed) {
            const QRect area(widget.position, widgetFamilySize(widget.family));
            // Cutting 20 pixels off each side keeps the widget's edge out of the count: the small
            // one at (20, 20) is sampled from (40, 40). A plain fill gives few colours, while
            // drawn text and gauges are expected to give more than 20.
            QVERIFY2(distinctColours(image, area.adjusted(20, 20, -20, -20)) > 20,
                     qPrintable(widgetFamilyKey(widget.family)));
        }
        // Nothing is drawn where no widget is.
        QCOMPARE(distinctColours(image, QRect(1200, 20, 60, 180)), 1);
    }
};

QTEST_GUILESS_MAIN(TestHostOnScreen)
#include "tst_hostonscreen.moc"
