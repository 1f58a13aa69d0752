// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's title during a scan: the window has no title of its own, and a scan
// leaves it so (its running counters are shown in the Map and by dunmarrow-scan).
#include "CapturedStdout.h"
#include "ContentView.h"
#include "MainContent.h"
#include "MainWindow.h"
#include "ShellFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every title the watched window is given.
class TitleChanges : public QObject
{
public:
    // Kept in order of arrival with repeats, and left empty when no title event comes.
    QStringList titles;

protected:
    // The filter sees the event before the window does, but Qt sends it after storing the new
    // title, so windowTitle() already reads the new value. The cast holds because the filter is
    // installed on a widget. The base call returns false, which lets the event go on to the
    // window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            titles.append(static_cast<QWidget*>(watched)->windowTitle());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestScanTitle : public QObject
{
    Q_OBJECT

private slots:
    void titleStaysDuringAScan()
    {
        CapturedStdout out;
        // Declared before the app, so the folder being scanned is removed after the app is gone.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("scan/inner")));
        QFile file(root.filePath(QStringLiteral("scan/inner/data.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();

        ShellEnvironment env;
        env.settings = std::make_unique<MemorySettingsStore>();
        env.folderPicker = std::make_unique<CountingPicker>();
        env.makeContent = &makeMainContent;
        env.developerWebsite = QUrl(QStringLiteral("https://maker.example/"));
        env.openUrl = [](const QUrl&) { return true; };
        DunmarrowApp app(std::move(env));
        MainWindow* window = app.openMainWindow(std::nullopt);
        auto* content = qobject_cast<ContentView*>(window->centralWidget());
        QVERIFY(content);
        TitleChanges changes;
        // Titles set while the window was being opened are not recorded; the last check, on the
        // window itself, covers what they left behind.
        window->installEventFilter(&changes);
        QSignalSpy scanned(&content->scanControl(), &ScanController::scanCompleted);
        app.appData().setSelectedDirectory(QUrl::fromLocalFile(root.filePath("scan")));
        content->scanControl().beginScan();
        // Runs the event loop until the signal arrives, or fails after the default five seconds.
        QVERIFY(scanned.wait());
        QVERIFY(content->showsResult());
        // An empty list passes, while a title that was set and cleared again before the scan ended
        // still fails here.
        for (const QString& title : changes.titles)
            QCOMPARE(title, QString());
        QCOMPARE(window->windowTitle(), QString());
    }
};

QTEST_MAIN(TestScanTitle)
#include "tst_scantitle.moc"
