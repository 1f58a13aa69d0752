// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivationToken.h"
#include "ChildTestRun.h"
#include "ItemActions.h"
#include "VirtualScreen.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#ifdef DUNMARROW_TEST_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// Takes what QDesktopServices would hand to the desktop for file:// addresses.
class FolderOpener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A widget that counts the mouse presses it gets.
class ClickTarget : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// No service files: a name nobody owns is unknown at once, never started on demand.
constexpr char kBusConfig[] = "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:tmpdir=%1</listen>\n"
                              "  <policy context='default'>\n"
                              "    <allow send_destination='*' eavesdrop='true'/>\n"
                              "    <allow eavesdrop='true'/>\n"
                              "    <allow own='*'/>\n"
                              "  </policy>\n"
                              "</busconfig>\n";

#ifdef DUNMARROW_TEST_HAVE_XCB
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

struct Disconnect
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using X11Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Says on the root window, as a window manager would, that it watches the time of the last
// input on a window of its own. The server forgets it once the last client has gone, so the
// connection is held for as long as it should be said; null where it cannot be said.
X11Connection announceTimeWindowSupport(const QString& display)
{
    X11Connection connection(xcb_connect(display.toLatin1().constData(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0)
        return nullptr;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const xcb_atom_t timeWindow = internAtom(connection.get(), "_NET_WM_USER_TIME_WINDOW");
    xcb_generic_error_t* error = xcb_request_check(
        connection.get(),
        xcb_change_property_checked(connection.get(), XCB_PROP_MODE_REPLACE, root,
                                    internAtom(connection.get(), "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                    32, 1, &timeWindow));
    const bool done = error == nullptr;
    std::free(error);
    return done ? std::move(connection) : nullptr;
}

// Whether Qt keeps the window's input time on a window of its own.
bool hasTimeWindow(const QWidget& window)
{
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                         internAtom(connection, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool has = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return has;
}
#else
using X11Connection = std::unique_ptr<int>;
X11Connection announceTimeWindowSupport(const QString&)
{
    return nullptr;
}
bool hasTimeWindow(const QWidget&)
{
    return false;
}
#endif

} // namespace

// Show in File Manager against a stand-in file manager on a private session bus, which this
// test starts (so the desktop's own bus and file manager are never asked).
class TestDesktopServices : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    FolderOpener m_opener;

    // The stand-in, started with `arguments` and owning its name once this returns.
    [[nodiscard]] bool startFileManager(QProcess& fake, const QStringList& arguments)
    {
        fake.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        fake.start(QStringLiteral(FAKE_FILE_MANAGER), arguments);
        if (!fake.waitForStarted())
            return false;
        QByteArray output;
        while (!output.contains('\n') && fake.waitForReadyRead(20000))
            output += fake.readAllStandardOutput();
        return output == "ready\n";
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_dir.isValid());
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
        config.close();
        // The bus (and each stand-in) goes with this test, even when the test crashes.
        m_bus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_bus.start(daemon, {QStringLiteral("--config-file=") + config.fileName(),
                             QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted());
        QByteArray address;
        while (!address.contains('\n') && m_bus.waitForReadyRead(20000))
            address += m_bus.readAllStandardOutput();
        QVERIFY2(!address.trimmed().isEmpty(), m_bus.readAllStandardError().constData());
        // Before anything here connects to the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    }

    void cleanupTestCase()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished();
        }
    }

    void init()
    {
        m_opener.opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    }
    void cleanup() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // The window keeps answering while the file manager takes its time (far longer than
    // a blocking call would have waited), and any answer is success; a file manager that
    // leaves without answering is no answer, and nothing else is tried then. Where no file
    // manager is on the bus, the containing folder is opened instead.
    void showInFileManagerWaitsWithoutBlocking_data()
    {
        QTest::addColumn<QStringList>("fileManager"); // its arguments; empty: none runs
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("folderOpened");
        QTest::newRow("answers at once") << QStringList{"--delay", "0"} << true << false;
        QTest::newRow("answers after 3.5 s") << QStringList{"--delay", "3500"} << true << false;
        QTest::newRow("leaves without answering") << QStringList{"--leave"} << false << false;
        QTest::newRow("none on the bus") << QStringList() << true << true;
    }
    void showInFileManagerWaitsWithoutBlocking()
    {
        QFETCH(QStringList, fileManager);
        QFETCH(bool, shown);
        QFETCH(bool, folderOpened);
        QProcess fake;
        if (!fileManager.isEmpty())
            QVERIFY(startFileManager(fake, fileManager));

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        std::optional<bool> answer;
        int ticksAtAnswer = 0;
        const QUrl item = QUrl::fromLocalFile(QStringLiteral("/srv/some folder/a%b.txt"));
        desktopServices().showInFileManager(item, QStringLiteral("dunmarrow-1-host-_TIME42"),
                                            [&](bool done) {
                                                QVERIFY(!answer); // at most once
                                                answer = done;
                                                ticksAtAnswer = ticks;
                                            });
        QVERIFY(!answer); // the answer comes through the event loop
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 30000);
        QCOMPARE(*answer, shown);
        if (fileManager.value(1) == QLatin1String("3500"))
            QVERIFY2(ticksAtAnswer >= 10, qPrintable(QString::number(ticksAtAnswer)));
        QTest::qWait(50); // nothing more comes
        QCOMPARE(m_opener.opened,
                 folderOpened ? QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/some folder"))}
                              : QList<QUrl>());
        if (fileManager.isEmpty())
            return;
        QTRY_VERIFY(fake.canReadLine());
        QCOMPARE(fake.readLine(),
                 "ShowItems\tfile:///srv/some%20folder/a%25b.txt\tdunmarrow-1-host-_TIME42\n");
        fake.kill();
        fake.waitForFinished();
    }

    // Under X11 the startup id carries the time of the last click in the asking window, and
    // reaches the file manager; also where a window manager has Qt keep that time on a window
    // of its own. Run again in a child on a virtual X server.
    void startupIdUnderX11CarriesTheUserTime_data()
    {
        QTest::addColumn<bool>("timeWindow");
        QTest::newRow("time on the window") << false;
        QTest::newRow("time on a window of its own") << true;
    }
    void startupIdUnderX11CarriesTheUserTime()
    {
        QFETCH(bool, timeWindow);
        if (!isTestChild()) {
            if (const QString missing = VirtualScreen::missingTool(); !missing.isEmpty())
                QSKIP(qPrintable(missing));
            const VirtualScreen screen;
            QVERIFY(screen.isRunning());
            const X11Connection windowManager =
                timeWindow ? announceTimeWindowSupport(screen.display()) : nullptr;
            if (timeWindow && !windowManager)
                QSKIP("the root window's properties cannot be set here");
            const ChildTestOutcome outcome = runTestInChild(
                {QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("WAYLAND_DISPLAY"),
                 QStringLiteral("DISPLAY=") + screen.display(),
                 QStringLiteral("QT_QPA_PLATFORM=xcb")});
            QVERIFY2(outcome.started && outcome.exitCode == 0, outcome.output.constData());
            if (outcome.skipped())
                QSKIP(outcome.output.constData());
            return;
        }
        ClickTarget window;
        window.setGeometry(100, 100, 200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint centre = window.mapToGlobal(QPoint(100, 100));
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(centre.x()),
                                    QString::number(centre.y()), QStringLiteral("click"),
                                    QStringLiteral("1")}),
                 0);
        QTRY_VERIFY(window.presses > 0);
        QCOMPARE(hasTimeWindow(window), timeWindow);
        QObject asker(&window); // as the actions do: an object inside the window
        const QString token = activationToken(&asker);
        const QRegularExpression form(
            QStringLiteral("^dunmarrow-%1-%2-_TIME([0-9]+)$")
                .arg(QCoreApplication::applicationPid())
                .arg(QRegularExpression::escape(QSysInfo::machineHostName())));
        const QRegularExpressionMatch match = form.match(token);
        QVERIFY2(match.hasMatch(), qPrintable(token));
        QVERIFY(match.captured(1).toULongLong() > 0);

        QProcess fake;
        QVERIFY(startFileManager(fake, {QStringLiteral("--delay"), QStringLiteral("0")}));
        std::optional<bool> answer;
        desktopServices().showInFileManager(QUrl::fromLocalFile(QStringLiteral("/x")), token,
                                            [&answer](bool shown) { answer = shown; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(*answer);
        QTRY_VERIFY(fake.canReadLine());
        QCOMPARE(fake.readLine(), "ShowItems\tfile:///x\t" + token.toUtf8() + '\n');
        fake.kill();
        fake.waitForFinished();
    }

    // Elsewhere (here: no window system) there is no time to hand on, so no token.
    void noTokenWithoutAWindowSystem()
    {
        if (isTestChild())
            QSKIP("only on the test's own platform");
        QWidget window;
        window.show();
        QCOMPARE(activationToken(&window), QString());
        QCOMPARE(activationToken(nullptr), QString());
    }
};

QTEST_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
