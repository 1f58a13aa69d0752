// SPDX-License-Identifier: GPL-3.0-or-later
// The application as a whole process: how it ends on signals, and what its printed lines
// look like when a name holds control bytes.
#include "VirtualScreen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder holding a file whose name tries to forge a line of its own.
QString makeFolder(const QTemporaryDir& root)
{
    const QString folder = root.filePath(QStringLiteral("scan"));
    QDir().mkpath(folder + QStringLiteral("/inner"));
    // The line feed would put the rest of the name on a line of its own if printed raw, and the
    // escape byte 0x1b would start a terminal sequence.
    QFile forged(folder + QStringLiteral("/inner/x\nBookmark saved for \u001b[1m-etc"));
    if (forged.open(QIODevice::WriteOnly))
        forged.write("data");
    return folder;
}

// Redirects both variables, because an inherited XDG_CONFIG_HOME takes precedence over HOME and
// would lead the application to the tester's own settings.
QProcessEnvironment privateHome(const QTemporaryDir& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    return env;
}

} // namespace

class TestAppProcess : public QObject
{
    Q_OBJECT

private slots:
    void termEndsCleanlyWithEveryLineAndNoForgedOne()
    {
        QTemporaryDir root;
        QProcess app;
        app.setProcessEnvironment(privateHome(root));
        app.start(QStringLiteral(APP_EXECUTABLE), {makeFolder(root)});
        QVERIFY(app.waitForStarted());
        QByteArray out;
        // The macro evaluates its condition again and again and each read drains the pipe, so the
        // pieces are gathered in `out`. A marker split over two reads is still found this way.
        QTRY_VERIFY_WITH_TIMEOUT((out += app.readAllStandardOutput()).contains("async stop\n"),
                                 20000);
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
        // `terminate` sends SIGTERM here. A process killed by the signal would count as a crash
        // exit, so NormalExit with code 0 proves that the application handled it and ended by
        // itself.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        out += app.readAllStandardOutput();
        // The doubled backslashes stand for printed text: the line feed byte 0x0a has to appear as
        // the four characters \x0a, and the escape byte as \x1b.
        QVERIFY2(out.contains("Scanning file x\\x0aBookmark saved for \\x1b[1m-etc...\n"),
                 out.constData());
        QVERIFY(!out.contains("\nBookmark saved for \x1b"));
        // A final line feed shows that the last line was not cut off by the shutdown.
        QVERIFY(out.endsWith('\n'));
    }

    // A new account's first start on a real display: no settings folder yet.
    void firstStartOnAnEmptyHomeShowsTheWindowAndStays()
    {
        if (const QString missing = VirtualScreen::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const VirtualScreen screen;
        QVERIFY(screen.isRunning());
        QTemporaryDir root;
        // Only the home folder itself is made. With XDG_CONFIG_HOME removed below, the settings
        // location falls back to a .config folder under it that does not exist yet.
        QDir().mkpath(root.filePath(QStringLiteral("home")));
        QProcessEnvironment env = screen.environment(QProcessEnvironment::systemEnvironment());
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(APP_EXECUTABLE), {});
        QVERIFY(app.waitForStarted());
        QByteArray windows;
        // With `--sync`, xdotool blocks until a visible window of this process turns up, so no
        // polling is needed here.
        QVERIFY(screen.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                QString::number(app.processId())},
                               &windows));
        QVERIFY(!windows.trimmed().isEmpty());
        // A process that shows its window and then fails would pass the search above, so it has to
        // be still running half a second later.
        QTest::qWait(500);
        QCOMPARE(app.state(), QProcess::Running);
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QByteArray errors = app.readAllStandardError();
        QVERIFY2(!errors.contains("settings"), errors.constData());
    }

    // `head -1` leaves after one line and closes the pipe, so later writes by the application meet
    // a pipe without a reader. A death by SIGPIPE would show as 128 + 13 = 141. The script needs
    // bash for PIPESTATUS, whose entry 0 is the status of `timeout` and not that of `head`; the
    // arguments after the script become `$0` and `$1`.
    void readerGoingAwayDoesNotKillTheApp()
    {
        QTemporaryDir root;
        QProcess shell;
        shell.setProcessEnvironment(privateHome(root));
        // timeout says 124 when it had to end the app itself, 141 had SIGPIPE done so.
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("timeout -s TERM 4 \"$0\" \"$1\" | head -1 >/dev/null; "
                                    "echo \"${PIPESTATUS[0]}\""),
                     QStringLiteral(APP_EXECUTABLE), makeFolder(root)});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.readAllStandardOutput().trimmed(), QByteArray("124"));
    }
};

// The test process itself shows no widgets, so it runs without a GUI application object and can
// start where there is no display.
QTEST_GUILESS_MAIN(TestAppProcess)
#include "tst_appprocess.moc"
