// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

// Runs a function for a signal chosen at run time (the property's notify signal).
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    SignalRecorder(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }

public slots:
    void fire() { m_action(); }

private:
    std::function<void()> m_action;
};

class TestAppData : public QObject
{
    Q_OBJECT

private:
    // Records, in order, which change signals arrived, whether on the GUI thread, and the
    // value each one could read at that moment.
    struct SignalLog
    {
        QStringList names;
        QStringList values;
        bool allOnGuiThread = true;
    };

    static void record(AppData& appData, SignalLog& log)
    {
        const QMetaObject* meta = appData.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QMetaMethod notify = property.notifySignal();
            auto* recorder = new SignalRecorder(&appData, [&appData, &log, property] {
                log.names << QString::fromLatin1(property.name());
                log.values << property.read(&appData).toString();
                log.allOnGuiThread &= QThread::currentThread() == appData.thread();
            });
            connect(&appData, notify, recorder,
                    recorder->metaObject()->method(recorder->metaObject()->indexOfSlot("fire()")));
        }
    }

private slots:
    void initialValues()
    {
        const AppData appData;
        QCOMPARE(appData.currentDirectory().path(), QStringLiteral("/"));
        QCOMPARE(appData.currentDirectory(), QUrl(QStringLiteral("file:///")));
        QCOMPARE(appData.currentFile(), QUrl(QStringLiteral("file:///")));
        QCOMPARE(appData.selectedDirectory(), QUrl(QStringLiteral("file:///")));
        QCOMPARE(appData.sortOrder(), SortOrder::nameAsc);
        QCOMPARE(appData.selectedDirectorySize(), 0);
        QCOMPARE(appData.scanInProgress(), false);
        QCOMPARE(appData.showPercentFull(), true);
        QCOMPARE(appData.showVolumesPanel(), true);
    }

    // Writing a property's current value notifies that property once, and no other.
    void everyWriteNotifiesItsOwnPropertyOnly()
    {
        AppData appData;
        SignalLog log;
        record(appData, log);
        const QMetaObject* meta = appData.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            log.names.clear();
            QVERIFY(property.write(&appData, property.read(&appData)));
            QCOMPARE(log.names, QStringList{QString::fromLatin1(property.name())});
        }
    }

    // Writes from a scan thread reach the GUI thread as signals in the order written, and
    // before anything the thread queues afterwards (a scan's completion).
    void backgroundWritesArriveInOrderBeforeLaterWork()
    {
        AppData appData;
        SignalLog log;
        record(appData, log);
        QObject completionTarget;
        std::thread writer([&] {
            appData.setScanInProgress(true);
            appData.setCurrentDirectoryPath("/data/photos");
            appData.setCurrentFilePath("/data/photos/a.jpg");
            QMetaObject::invokeMethod(
                &completionTarget, [&log] { log.names << QStringLiteral("completion"); },
                Qt::QueuedConnection);
        });
        writer.join();
        QVERIFY(log.names.isEmpty()); // nothing is emitted on the writing thread
        QCoreApplication::processEvents();
        QCOMPARE(log.names,
                 (QStringList{"scanInProgress", "currentDirectory", "currentFile", "completion"}));
        QCOMPARE(log.values.mid(0, 3),
                 (QStringList{"true", "file:///data/photos", "file:///data/photos/a.jpg"}));
        QVERIFY(log.allOnGuiThread);
    }

    // A burst of writes that the GUI thread has not caught up with yet costs one signal,
    // which reports the latest value.
    void burstsAreCoalesced()
    {
        AppData appData;
        SignalLog log;
        record(appData, log);
        std::thread writer([&] {
            for (int i = 0; i < 100'000; ++i)
                appData.setCurrentFilePath("/burst/" + std::to_string(i));
        });
        writer.join();
        QCoreApplication::processEvents();
        QCOMPARE(log.names, QStringList{"currentFile"});
        QCOMPARE(log.values, QStringList{"file:///burst/99999"});
    }

    // A scan that writes for every entry wakes the GUI thread at most once per interval per
    // property, and its last value still arrives once the writes stop.
    void steadyWritesAreRateLimited()
    {
        AppData appData;
        SignalLog log;
        record(appData, log);
        std::atomic<bool> done = false;
        QElapsedTimer clock;
        clock.start();
        std::thread writer([&] {
            for (int i = 0; clock.elapsed() < 300; ++i)
                appData.setCurrentFilePath("/steady/" + std::to_string(i));
            appData.setCurrentFilePath("/steady/last");
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents();
        writer.join();
        const qint64 intervals = clock.elapsed() / AppData::kBackgroundInterval.count();
        QVERIFY2(log.names.size() <= intervals + 2, qPrintable(QString::number(log.names.size())));
        QTRY_COMPARE(log.values.last(), QStringLiteral("file:///steady/last"));
    }

    // A held-back notification goes out at once when flushed, and only once.
    void flushDeliversWhatIsHeldBack()
    {
        AppData appData;
        SignalLog log;
        record(appData, log);
        std::thread([&] { appData.setCurrentDirectoryPath("/first"); }).join();
        QCoreApplication::processEvents();
        std::thread([&] { appData.setCurrentDirectoryPath("/second"); }).join();
        QCoreApplication::processEvents(); // arrives within the interval: held back
        QCOMPARE(log.values, QStringList{"file:///first"});
        appData.flushBackgroundNotifications();
        QCOMPARE(log.values, (QStringList{"file:///first", "file:///second"}));
        QTest::qWait(int(AppData::kBackgroundInterval.count()) * 2);
        QCOMPARE(log.names.size(), 2);
    }

    // The GUI thread reading while a scan thread writes sees whole values only.
    void concurrentReadsSeeWholeValues()
    {
        AppData appData;
        const std::string first = "/" + std::string(300, 'a');
        const std::string second = "/" + std::string(500, 'b');
        std::atomic<bool> done = false;
        std::thread writer([&] {
            for (int i = 0; i < 20'000; ++i)
                appData.setCurrentDirectoryPath(i % 2 ? first : second);
            done = true;
        });
        const QString wholeFirst = QString::fromStdString(first);
        const QString wholeSecond = QString::fromStdString(second);
        while (!done) {
            const QString seen = appData.currentDirectory().path();
            QVERIFY(seen == wholeFirst || seen == wholeSecond || seen == u"/");
        }
        writer.join();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestAppData)
#include "tst_appdata.moc"
