// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real host executable (offscreen) to check what only a whole process shows: one
// host per configuration file, and the command line's refusals.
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
