// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundRunner.h"
#include "BackgroundWork.h"

#include <QTest>
#include <latch>
#include <memory>
#include <mutex>

using dunmarrow::BackgroundRunner;

class TestBackgroundRunner : public QObject
{
    Q_OBJECT

private slots:
    // With one thread, jobs run one after another in the order they were given.
    void jobsRunInSubmissionOrder()
    {
        BackgroundRunner runner(1);
        auto order = std::make_shared<std::vector<int>>();
        auto mutex = std::make_shared<std::mutex>();
        for (int i = 0; i < 5; ++i) {
            runner.start([order, mutex, i] {
                std::lock_guard lock(*mutex);
                order->push_back(i);
            });
        }
        runner.waitForIdle();
        std::lock_guard lock(*mutex);
        QCOMPARE(*order, (std::vector<int>{0, 1, 2, 3, 4}));
    }

    // The runner's end (the host's exit) does not wait for a stuck call; jobs not yet
    // started are dropped, and the stuck one ends on its own later.
    void endDoesNotWaitForAStuckJob()
    {
        auto release = std::make_shared<std::latch>(1);
        auto started = std::make_shared<std::latch>(1);
        auto laterRan = std::make_shared<std::atomic<bool>>(false);
        {
            BackgroundRunner runner(1);
            runner.start([release, started] {
                started->count_down();
                release->wait();
            });
            runner.start([laterRan] { laterRan->store(true); });
            started->wait();
        } // returns with the first job still blocked
        QCOMPARE(BackgroundWork::running(), 1);
        release->count_down();
        QTRY_COMPARE(BackgroundWork::running(), 0);
        QVERIFY(!laterRan->load());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRunner)
#include "tst_backgroundrunner.moc"
