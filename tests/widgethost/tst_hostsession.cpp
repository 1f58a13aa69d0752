// SPDX-License-Identifier: GPL-3.0-or-later
// The real host process on a virtual X server, on a new account's empty HOME (no settings
// folder), used with the mouse and keyboard as a person would: the gallery, adding,
// dragging, editing and removing widgets, a restart, and the signals that end it.
#include "PlacementStore.h"
#include "VirtualScreen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <csignal>

using namespace dunmarrow;

namespace {

// The test extension paints "Test_Widget" light blue: blue well above red.
bool isTestWidgetBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qBlue(pixel) - qRed(pixel) > 50;
}

// The runs of blue pixels along one screen row, left to right.
QList<QPair<int, int>> blueRuns(const QImage& screen, int y)
{
    QList<QPair<int, int>> runs;
    const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (int x = 0; x < screen.width(); ++x) {
        if (!isTestWidgetBlue(row[x]))
            continue;
        const int start = x;
        while (x < screen.width() && isTestWidgetBlue(row[x]))
            ++x;
        runs.append({start, x - 1});
    }
    return runs;
}

// The topmost screen row with blue on it, or -1.
int firstBlueRow(const QImage& screen)
{
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        if (std::any_of(row, row + screen.width(), isTestWidgetBlue))
            return y;
    }
    return -1;
}

// Whether most of the area (inside its rounded corners) is the test widget's blue.
bool showsTestWidget(const QImage& screen, const QRect& area)
{
    int blue = 0;
    int all = 0;
    for (int y = area.top() + 24; y < area.bottom() - 24; y += 4) {
        for (int x = area.left() + 24; x < area.right() - 24; x += 4) {
            ++all;
            blue += isTestWidgetBlue(screen.pixel(x, y)) ? 1 : 0;
        }
    }
    return all > 0 && blue * 2 > all;
}

// One new account: an empty HOME, a private runtime folder, the display of the screen.
class Account
{
public:
    explicit Account(const VirtualScreen& screen)
    {
        QDir().mkpath(home());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = screen.environment(QProcessEnvironment::systemEnvironment());
        m_env.insert(QStringLiteral("HOME"), home());
        m_env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        m_env.insert(QStringLiteral("DUNMARROW_WIDGET_PATH"), QStringLiteral(TEST_PLUGIN_DIR));
        m_env.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
    }

    [[nodiscard]] QString home() const { return m_root.filePath(QStringLiteral("home")); }
    [[nodiscard]] QString runtime() const { return m_root.filePath(QStringLiteral("run")); }
    [[nodiscard]] QString configFile() const
    {
        return home() + QStringLiteral("/.config/Dunmarrow/WidgetHost.conf");
    }
    [[nodiscard]] QList<PlacedWidget> stored() const { return PlacementStore(configFile()).load(); }

    // Starts the host as the autostart entry does: no arguments.
    // An empty value in `extra` removes the variable.
    std::unique_ptr<QProcess> startHost(const QString& stall = {},
                                        const QHash<QString, QString>& extra = {}) const
    {
        auto host = std::make_unique<QProcess>();
        QProcessEnvironment env = m_env;
        if (!stall.isEmpty())
            env.insert(QStringLiteral("DUNMARROW_TEST_WIDGET_STALL"), stall);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        host->setProcessEnvironment(env);
        // Standard error is read by the tests that check what the host says.
        host->setProcessChannelMode(extra.isEmpty() ? QProcess::ForwardedChannels
                                                    : QProcess::ForwardedOutputChannel);
        host->start(QStringLiteral(HOST_EXECUTABLE), {});
        return host;
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_env;
};

// Ends the host by signal; the milliseconds it took, or -1 when it did not end.
qint64 endBySignal(QProcess& host, int number)
{
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(host.processId()), number);
    if (!host.waitForFinished(20000))
        return -1;
    return clock.elapsed();
}

} // namespace

class TestHostSession : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (const QString missing = VirtualScreen::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void firstStartShowsTheGalleryAndStays()
    {
        const VirtualScreen screen({1920, 1080});
        QVERIFY(screen.isRunning());
        const Account account(screen);
        const auto host = account.startHost();
        QTRY_VERIFY_WITH_TIMEOUT(firstBlueRow(screen.grab()) >= 0, 30000);
        QVERIFY(screen.xdotool(
            {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Add Widgets")}));
        QTest::qWait(1000);
        QCOMPARE(host->state(), QProcess::Running);
        QVERIFY(QFileInfo(QFileInfo(account.configFile()).path()).isDir());
        QCOMPARE(endBySignal(*host, SIGTERM) >= 0, true);
        QCOMPARE(host->exitCode(), 0);
    }

    // One user's session: every change lands in the file while the host keeps answering,
    // and a restart brings back what was left.
    void addDragEditRemoveAndRestart()
    {
        const VirtualScreen screen({1920, 1080});
        QVERIFY(screen.isRunning());
        const Account account(screen);
        auto host = account.startHost();
        int top = -1;
        QTRY_VERIFY_WITH_TIMEOUT((top = firstBlueRow(screen.grab())) >= 0, 30000);
        QTest::qWait(500); // the previews settle
        const QList<QPair<int, int>> previews = blueRuns(screen.grab(), top + 10);
        QCOMPARE(previews.size(), 3); // small, medium, large, left to right

        // Add a small one, then a medium one: the host still answers after its first save.
        QVERIFY(screen.click({previews[0].first + 40, top + 40}));
        QTRY_COMPARE_WITH_TIMEOUT(account.stored().size(), 1, 10000);
        QVERIFY(screen.click({previews[1].first + 40, top + 40}));
        QTRY_COMPARE_WITH_TIMEOUT(account.stored().size(), 2, 10000);
        const PlacedWidget small = account.stored().at(0);
        QCOMPARE(small.kind, QStringLiteral("Test_Widget"));
        QCOMPARE(small.family, WidgetFamily::systemSmall);
        QCOMPARE(account.stored().at(1).family, WidgetFamily::systemMedium);
        QTRY_VERIFY_WITH_TIMEOUT(
            showsTestWidget(screen.grab(), QRect(small.position, widgetFamilySize(small.family))),
            10000);

        // Drag the small one by (100, 50).
        const QPoint grip = small.position + QPoint(40, 40);
        QVERIFY(screen.drag(grip, grip + QPoint(100, 50)));
        QTRY_COMPARE_WITH_TIMEOUT(account.stored().at(0).position, small.position + QPoint(100, 50),
                                  10000);
        const QPoint moved = small.position + QPoint(100, 50);

        // Edit it: the first menu entry, one step up on the count, OK.
        QVERIFY(screen.click(moved + QPoint(40, 40), 3));
        QTest::qWait(500);
        QVERIFY(screen.xdotool(
            {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY(screen.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                QStringLiteral("--name"), QStringLiteral("^Edit "),
                                QStringLiteral("windowfocus"), QStringLiteral("--sync")}));
        QVERIFY(screen.xdotool(
            {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(
            account.stored().at(0).values.value(QStringLiteral("count")).toInt(), 4, 10000);

        // Remove the medium one: the second menu entry.
        const QPoint medium = account.stored().at(1).position;
        QVERIFY(screen.click(medium + QPoint(40, 40), 3));
        QTest::qWait(500);
        QVERIFY(screen.xdotool({QStringLiteral("key"), QStringLiteral("Down"),
                                QStringLiteral("Down"), QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(account.stored().size(), 1, 10000);

        // Log out and in again: the widget comes back where it was left, with its values.
        QVERIFY(endBySignal(*host, SIGTERM) >= 0);
        QCOMPARE(host->exitCode(), 0);
        host = account.startHost();
        QTRY_VERIFY_WITH_TIMEOUT(
            showsTestWidget(screen.grab(), QRect(moved, widgetFamilySize(small.family))), 30000);
        QCOMPARE(account.stored().size(), 1);
        QCOMPARE(account.stored().at(0).position, moved);
        QCOMPARE(account.stored().at(0).values.value(QStringLiteral("count")).toInt(), 4);
        QVERIFY(!screen.xdotool(
            {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Add Widgets")}));
        QVERIFY(endBySignal(*host, SIGTERM) >= 0);
    }

    // Native Wayland only (weston, headless, no XWayland): one line says what is missing,
    // without Qt's noise about X11, and the host runs with ordinary windows.
    void nativeWaylandSaysOnceThatPlacementNeedsXWayland()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed");
        const VirtualScreen screen;
        const Account account(screen);
        QProcess weston;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), account.runtime());
        weston.setProcessEnvironment(env);
        weston.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=wayland-test"), QStringLiteral("--no-config")});
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(account.runtime() + QStringLiteral("/wayland-test")), 20000);
        const auto host = account.startHost(
            {}, {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test")},
                 {QStringLiteral("DISPLAY"), QString()}});
        QTest::qWait(3000);
        QCOMPARE(host->state(), QProcess::Running);
        QVERIFY(endBySignal(*host, SIGTERM) >= 0);
        const QString errors = QString::fromUtf8(host->readAllStandardError());
        QVERIFY2(host->exitCode() == 0, qPrintable(errors));
        QCOMPARE(errors.count(QStringLiteral("desktop placement needs XWayland")), 1);
        QVERIFY2(!errors.contains(QStringLiteral("xcb")), qPrintable(errors));
        weston.terminate();
        weston.waitForFinished(5000);
    }

    void everySignalEndsTheHostInEveryState_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("stall");
        QTest::addColumn<bool>("widgetPlaced");
        QTest::addColumn<bool>("orderly"); // ends by its event loop, exit code 0
        QTest::newRow("TERM, gallery") << int(SIGTERM) << QString() << false << true;
        QTest::newRow("INT, gallery") << int(SIGINT) << QString() << false << true;
        QTest::newRow("HUP, widget") << int(SIGHUP) << QString() << true << true;
        QTest::newRow("TERM, provider never returns")
            << int(SIGTERM) << QStringLiteral("provider") << true << true;
        QTest::newRow("TERM, GUI thread stuck")
            << int(SIGTERM) << QStringLiteral("view") << true << false;
        QTest::newRow("HUP, GUI thread stuck")
            << int(SIGHUP) << QStringLiteral("view") << false << false;
    }

    void everySignalEndsTheHostInEveryState()
    {
        QFETCH(int, signal);
        QFETCH(QString, stall);
        QFETCH(bool, widgetPlaced);
        QFETCH(bool, orderly);
        const VirtualScreen screen({1920, 1080});
        QVERIFY(screen.isRunning());
        const Account account(screen);
        if (widgetPlaced) {
            QDir().mkpath(QFileInfo(account.configFile()).path());
            QVERIFY(PlacementStore(account.configFile())
                        .save({{QUuid::createUuid(),
                                QStringLiteral("Test_Widget"),
                                WidgetFamily::systemSmall,
                                {40, 40},
                                {}}}));
        }
        const auto host = account.startHost(stall);
        if (stall != u"view")
            QTRY_VERIFY_WITH_TIMEOUT(firstBlueRow(screen.grab()) >= 0, 30000);
        else
            QTest::qWait(3000); // the host hangs in its first view
        const qint64 took = endBySignal(*host, signal);
        QVERIFY(took >= 0);
        // The figure for the record; no bound is checked, the machine may be busy.
        qInfo("ended %lld ms after the signal", took);
        if (orderly) {
            QCOMPARE(host->exitStatus(), QProcess::NormalExit);
            QCOMPARE(host->exitCode(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostSession)
#include "tst_hostsession.moc"
