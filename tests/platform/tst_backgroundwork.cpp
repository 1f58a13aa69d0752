// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "ResultInbox.h"

#include <QTest>
#include <QThread>
#include <latch>
#include <memory>
#include <pthread.h>

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    // The work runs on a named thread of its own, counted while it runs; its result comes
    // back on the asker's thread through the inbox.
    void workReportsThroughTheInbox()
    {
        QObject receiver;
        auto inbox = std::make_shared<ResultInbox>(&receiver);
        auto release = std::make_shared<std::latch>(1);
        QString name;
        QThread* arrivedOn = nullptr;
        QVERIFY(BackgroundWork::run(
            [inbox, release, &name, &arrivedOn] {
                char own[16] = {};
                ::pthread_getname_np(::pthread_self(), own, sizeof own);
                release->wait();
                inbox->post([&name, &arrivedOn, own = QString::fromLatin1(own)] {
                    name = own;
                    arrivedOn = QThread::currentThread();
                });
            },
            "dunmarrow-test"));
        QCOMPARE(BackgroundWork::running(), 1);
        release->count_down();
        QTRY_COMPARE(name, QStringLiteral("dunmarrow-test"));
        QCOMPARE(arrivedOn, QThread::currentThread());
        QTRY_COMPARE(BackgroundWork::running(), 0);
        inbox->close();
    }

    // Nobody waits for stuck work: its asker goes, and what the work hands back later is
    // dropped.
    void workOutlivesItsAsker()
    {
        auto release = std::make_shared<std::latch>(1);
        auto delivered = std::make_shared<std::atomic<bool>>(false);
        {
            QObject receiver;
            auto inbox = std::make_shared<ResultInbox>(&receiver);
            QVERIFY(BackgroundWork::run([inbox, release, delivered] {
                release->wait();
                inbox->post([delivered] { delivered->store(true); });
            }));
            inbox->close();
        }
        release->count_down();
        QTRY_COMPARE(BackgroundWork::running(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!delivered->load());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
