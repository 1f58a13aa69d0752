// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real host executable (offscreen) to check what only a whole process shows: one
// host per configuration file, and the command line's refusals.
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
