// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real host executable (offscreen) to check what only a whole process shows: one
// host per configuration file, the end on a signal while the widget list does not answer,
// a damaged widget list, and the command line's refusals.
#include "HangingMount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

QProcess* startHost(const QString& config, QObject* parent)
{
    auto* host = new QProcess(parent);
    host->setProgram(QStringLiteral(HOST_EXECUTABLE));
    host->setArguments({QStringLiteral("--config"), config, QStringLiteral("--plugin-dir"),
                        QStringLiteral(TEST_PLUGIN_DIR)});
    host->start();
    return host;
}

// A new account: an empty HOME and runtime folder, nothing configured.
QProcessEnvironment emptyAccount(const QTemporaryDir& root)
{
    QDir().mkpath(root.filePath(QStringLiteral("home")));
    QDir().mkpath(root.filePath(QStringLiteral("run")));
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("DUNMARROW_WIDGET_PATH"), QStringLiteral(TEST_PLUGIN_DIR));
    return env;
}

// Where the host keeps its lock for the default widget list of the account.
QString lockFileOf(const QTemporaryDir& root)
{
    const QByteArray config =
        root.filePath(QStringLiteral("home/.config/Dunmarrow/WidgetHost.conf")).toUtf8();
    return root.filePath(QStringLiteral("run/dunmarrow-widget-host-")) +
           QString::fromLatin1(
               QCryptographicHash::hash(config, QCryptographicHash::Sha1).toHex().left(16)) +
           QStringLiteral(".lock");
}

// The state letter of a process's first thread ('Z' once it has ended while a thread of the
// process still waits in the kernel), or 0 when the process is gone.
char leaderState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype after = line.lastIndexOf(')'); // the name may hold blanks and brackets
    return after >= 0 && after + 2 < line.size() ? line.at(after + 2) : 0;
}

// Whether a thread of the process named `name` exists.
bool hasThread(qint64 pid, const QString& name)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            return true;
    }
    return false;
}

// Starts a host on the widget list `config` and waits until it has started reading it.
bool startReadingHost(QProcess& host, const QProcessEnvironment& env, const QString& config)
{
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(HOST_EXECUTABLE), {QStringLiteral("--config"), config});
    return host.waitForStarted() &&
           QTest::qWaitFor(
               [&host] { return hasThread(host.processId(), QStringLiteral("dunmarrow-load")); },
               15000);
}

// Sends SIGTERM and waits until the host's own thread has ended: the milliseconds that
// took, or -1 after 10 s.
qint64 endBySignal(QProcess& host)
{
    const qint64 pid = host.processId();
    QElapsedTimer took;
    took.start();
    ::kill(pid_t(pid), SIGTERM);
    const bool ended = QTest::qWaitFor(
        [&] { return leaderState(pid) == 'Z' || host.state() == QProcess::NotRunning; }, 10000);
    return ended ? took.elapsed() : -1;
}

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

private slots:
    void twoStartsAtOnceKeepOneHost()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("WidgetHost.conf"));
        QObject owner;
        QProcess* first = startHost(config, &owner);
        QProcess* second = startHost(config, &owner);
        QVERIFY(first->waitForStarted() && second->waitForStarted());
        // The later one hands its request to the host and ends; which one is later is
        // up to the scheduler.
        QTRY_VERIFY_WITH_TIMEOUT(first->state() == QProcess::NotRunning ||
                                     second->state() == QProcess::NotRunning,
                                 15000);
        QProcess* ended = first->state() == QProcess::NotRunning ? first : second;
        QProcess* host = ended == first ? second : first;
        QCOMPARE(ended->exitCode(), 0);
        QTest::qWait(300);
        QCOMPARE(host->state(), QProcess::Running);

        QProcess* third = startHost(config, &owner);
        QVERIFY(third->waitForFinished(10000));
        QCOMPARE(third->exitCode(), 0);
        host->terminate();
        QVERIFY(host->waitForFinished(10000));
    }

    // The lock lives in the runtime folder: the first save into the new settings folder
    // needs no lock the host itself holds.
    void firstStartOnAnEmptyHomeStaysAndLocksInTheRuntimeFolder()
    {
        QTemporaryDir root;
        QProcess host;
        host.setProcessEnvironment(emptyAccount(root));
        host.start(QStringLiteral(HOST_EXECUTABLE), {});
        QVERIFY(host.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFileOf(root)), 15000);
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("home/.config/Dunmarrow"))).isDir());
        QTest::qWait(500);
        QCOMPARE(host.state(), QProcess::Running);
        host.terminate();
        QVERIFY(host.waitForFinished(10000));
        QCOMPARE(host.exitCode(), 0);
    }

    // Anything but a running host in the way is said, with the path and the system's
    // reason, and the start fails.
    void lockAndFolderFailuresAreSaid_data()
    {
        QTest::addColumn<QString>("blocked"); // made a folder or a file
        QTest::addColumn<QString>("message");
        QTest::newRow("lock file is a folder")
            << QStringLiteral("lock") << QStringLiteral("Is a directory");
        QTest::newRow("settings folder cannot be made")
            << QStringLiteral("home/.config") << QStringLiteral("Not a directory");
    }

    void lockAndFolderFailuresAreSaid()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QProcessEnvironment env = emptyAccount(root);
        const QString path = blocked == u"lock" ? lockFileOf(root) : root.filePath(blocked);
        if (blocked == u"lock") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(HOST_EXECUTABLE), {});
        QVERIFY(host.waitForFinished(15000));
        QCOMPARE(host.exitCode(), 1);
        const QString error = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(error.contains(path) && error.contains(message), qPrintable(error));
    }

    // The widget list on a mount that never answers its opening: the read waits on a thread
    // of its own, so the GUI thread takes SIGTERM and ends the host. A thread inside a call
    // the FUSE daemon has taken cannot be ended, not even by SIGKILL, until the daemon
    // answers, so the kernel keeps the process (its first thread a zombie) until then: what
    // the host controls is that its own thread ends, and that nothing is left once the mount
    // answers. Measured generously: a liveness check, not a timing.
    void signalEndsTheHostWhileTheWidgetListHangs()
    {
        auto mount = std::make_unique<HangingMount>(QStringLiteral(DUNMARROW_HANGFS));
        if (!mount->whyNot().isEmpty())
            QSKIP(qPrintable(mount->whyNot()));
        QTemporaryDir root;
        QProcessEnvironment env = emptyAccount(root);
        // The leak check at exit stops every thread first, which one in an unanswered FUSE
        // call never does: in a sanitizer build it would hold the exit the test looks for.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        const QString config = mount->folder() + QStringLiteral("/hang.json");
        QProcess first;
        QVERIFY(startReadingHost(first, env, config));
        QTest::qWait(300); // the read is inside the hanging call by now
        QCOMPARE(first.state(), QProcess::Running);
        const qint64 took = endBySignal(first);
        QVERIFY2(took >= 0 && took < 3000, qPrintable(QString::number(took)));

        // Its lock went with its end: a new start is the host, not handed over.
        QProcess second;
        QVERIFY(startReadingHost(second, env, config));
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY(endBySignal(second) >= 0);

        mount.reset(); // the daemon goes: the stuck opens return
        for (QProcess* host : {&first, &second}) {
            QVERIFY(host->waitForFinished(10000));
            // The orderly end ran, not the signal's default action after the deadline.
            QCOMPARE(host->exitStatus(), QProcess::NormalExit);
            QCOMPARE(host->exitCode(), 0);
        }
    }

    // A widget list that is not one is kept aside and said; the host starts with none.
    void damagedWidgetListIsKeptAsideAndSaid_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("NUL bytes") << QByteArray("[widgets]\nsize=1\n") + QByteArray(3, '\0');
        QTest::newRow("not UTF-8") << QByteArray("[widgets]\nsize=1\n1\\kind=\xff\xfe\n");
        QTest::newRow("unclosed section") << QByteArray("[widgets\nsize=1\n");
    }

    void damagedWidgetListIsKeptAsideAndSaid()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir root;
        const QProcessEnvironment env = emptyAccount(root);
        const QString config =
            root.filePath(QStringLiteral("home/.config/Dunmarrow/WidgetHost.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(config).absolutePath()));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(HOST_EXECUTABLE), {});
        QVERIFY(host.waitForStarted());
        QFile kept(config + QStringLiteral(".damaged"));
        QTRY_VERIFY2_WITH_TIMEOUT(kept.exists(), host.readAllStandardError().constData(), 15000);
        QTest::qWait(500);
        QCOMPARE(host.state(), QProcess::Running);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
        host.terminate();
        QVERIFY(host.waitForFinished(10000));
        QCOMPARE(host.exitCode(), 0);
        // Printed lines reach a pipe at the end.
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        QCOMPARE(out, QStringLiteral("The widget list %1 could not be read; no widget is placed, "
                                     "and a copy is kept as %1.damaged\n")
                          .arg(config));
    }

    void unsafePluginFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("plugins");
    }

    void unsafePluginFoldersAreRefused()
    {
        QFETCH(QString, folder);
        QProcess host;
        host.start(QStringLiteral(HOST_EXECUTABLE), {QStringLiteral("--plugin-dir"), folder});
        QVERIFY(host.waitForFinished(10000));
        QCOMPARE(host.exitCode(), 2);
        const QString error = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(error.contains("is not an absolute folder path"), qPrintable(error));
    }

    void helpNamesTheEnvironmentVariable()
    {
        QProcess host;
        host.start(QStringLiteral(HOST_EXECUTABLE), {QStringLiteral("--help")});
        QVERIFY(host.waitForFinished(10000));
        QVERIFY(host.readAllStandardOutput().contains("DUNMARROW_WIDGET_PATH"));
    }
};

QTEST_MAIN(TestHostProcess)
#include "tst_hostprocess.moc"
