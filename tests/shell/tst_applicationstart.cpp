// SPDX-License-Identifier: GPL-3.0-or-later
// The application with its real main window content: the command-line folder, the saved
// folder and the shortcuts of each face, on small folders made by the test.
#include "ContentView.h"
#include "MainContent.h"
#include "MainWindow.h"
#include "ShellFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The settings key these tests use both to plant a saved folder and to read back what a run
// stored, so it has to be the key the application uses.
const QString bookmarkKey = QStringLiteral("savedFolderBookmark");

// Runs the application with `makeMainContent` instead of the stub, keeping settings in memory and
// the picker unanswered. `settings` and `picker` are borrowed pointers to objects handed over to
// the application, so they must not be used once `app` is gone.
struct RealShell
{
    explicit RealShell(std::unique_ptr<MemorySettingsStore> store)
    {
        ShellEnvironment env;
        // The raw pointer has to be taken before the move, which leaves `store` null.
        settings = store.get();
        env.settings = std::move(store);
        auto countingPicker = std::make_unique<CountingPicker>();
        picker = countingPicker.get();
        env.folderPicker = std::move(countingPicker);
        env.makeContent = &makeMainContent;
        env.developerWebsite = QUrl(QStringLiteral("https://maker.example/"));
        env.openUrl = [](const QUrl&) { return true; };
        app = std::make_unique<DunmarrowApp>(std::move(env));
    }
    // Opens the main window and returns its central widget, or null if that is not a
    // `ContentView`. No event loop runs in here after the window opens, so callers attach their
    // signal spies directly afterwards.
    ContentView* open(const std::optional<QUrl>& folder = std::nullopt)
    {
        window = app->openMainWindow(folder);
        return qobject_cast<ContentView*>(window->centralWidget());
    }

    std::unique_ptr<DunmarrowApp> app;
    MemorySettingsStore* settings = nullptr;
    CountingPicker* picker = nullptr;
    MainWindow* window = nullptr;
};

// Makes a folder with one 4096-byte file in a subfolder and returns its URL. `file` closes when
// the function returns, so the bytes are written before a scan starts.
QUrl makeFolder(const QTemporaryDir& root, const QString& name)
{
    QDir(root.path()).mkpath(name + QStringLiteral("/inner"));
    QFile file(root.filePath(name + QStringLiteral("/inner/data.bin")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(4096, 'x'));
    return QUrl::fromLocalFile(root.filePath(name));
}

// Starts a run with `folder` on the command line and waits for its scan and saved-folder
// load; returns the bookmark it stored.
QByteArray runWithFolder(std::unique_ptr<MemorySettingsStore> store, const QUrl& folder)
{
    RealShell shell(std::move(store));
    ContentView* content = shell.open(folder);
    // Both spies are set up before the first wait, because the scan may complete while the test is
    // still waiting for the saved folder to load.
    QSignalSpy loaded(content, &ContentView::savedFolderLoaded);
    QSignalSpy scanned(&content->scanControl(), &ScanController::scanCompleted);
    if (!loaded.wait() && loaded.isEmpty())
        return {};
    // `wait` reports only a signal that arrives during the call. A scan that has already completed
    // is therefore recognised by the non-empty spy; waiting again would run into the timeout.
    if (scanned.isEmpty() && !scanned.wait())
        return {};
    const bool asExpected = shell.picker->asked == 0 &&
                            shell.app->appData().selectedDirectory() == folder &&
                            content->showsResult();
    // Every failure comes back as an empty array, so callers have to check for emptiness before
    // they use the bookmark.
    return asExpected ? shell.settings->bytes(bookmarkKey).value_or(QByteArray()) : QByteArray();
}

} // namespace

class TestApplicationStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }
    void commandLineFolderIsScannedWithoutPanel();
    void commandLineFolderWinsOverSavedFolder();
    void shortcutsFollowTheFaceOnScreen();

private:
    QTemporaryDir m_root;
};

void TestApplicationStart::commandLineFolderIsScannedWithoutPanel()
{
    const QUrl folder = makeFolder(m_root, QStringLiteral("first"));
    QVERIFY(!runWithFolder(std::make_unique<MemorySettingsStore>(), folder).isEmpty());
}

// The first run exists only to obtain a genuine bookmark for "saved". The second run starts with
// that bookmark in its store but gets "given" on the command line; `runWithFolder` checks that
// "given" is the selected directory, and the differing bookmark shows that the stored one was
// replaced.
void TestApplicationStart::commandLineFolderWinsOverSavedFolder()
{
    const QUrl saved = makeFolder(m_root, QStringLiteral("saved"));
    const QByteArray savedBookmark = runWithFolder(std::make_unique<MemorySettingsStore>(), saved);
    QVERIFY(!savedBookmark.isEmpty());

    auto store = std::make_unique<MemorySettingsStore>();
    store->setBytes(bookmarkKey, savedBookmark);
    const QUrl given = makeFolder(m_root, QStringLiteral("given"));
    const QByteArray newBookmark = runWithFolder(std::move(store), given);
    QVERIFY(!newBookmark.isEmpty());
    QVERIFY(newBookmark != savedBookmark);
}

void TestApplicationStart::shortcutsFollowTheFaceOnScreen()
{
    const QUrl folder = makeFolder(m_root, QStringLiteral("keys"));
    auto store = std::make_unique<MemorySettingsStore>();
    // If this preparing run fails, the store gets an empty bookmark and the comparison of the
    // selected directory below fails.
    store->setBytes(bookmarkKey, runWithFolder(std::make_unique<MemorySettingsStore>(), folder));
    RealShell shell(std::move(store));
    ContentView* content = shell.open();
    QSignalSpy loaded(content, &ContentView::savedFolderLoaded);
    QVERIFY(loaded.wait());
    QCOMPARE(shell.app->appData().selectedDirectory(), folder);
    shell.window->activateWindow();
    // Qt delivers widget shortcuts only in an active window, so the key presses have to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(shell.window));
    QSignalSpy scanned(&content->scanControl(), &ScanController::scanCompleted);

    // Empty face: Ctrl+R has no button; Ctrl+B is "Begin".
    QTest::keyClick(shell.window, Qt::Key_R, Qt::ControlModifier);
    // There is no signal to wait for when nothing should happen, so a fixed pause gives a wrongly
    // started scan time to complete and be counted.
    QTest::qWait(300);
    QCOMPARE(scanned.size(), 0);
    QVERIFY(!content->showsResult());
    QTest::keyClick(shell.window, Qt::Key_B, Qt::ControlModifier);
    QTRY_COMPARE(scanned.size(), 1);
    QTRY_VERIFY(content->showsResult());

    // Result face: Ctrl+B has no button; Ctrl+R is "Rescan Current Folder"; Ctrl+S is
    // "Select New Folder".
    QTest::keyClick(shell.window, Qt::Key_B, Qt::ControlModifier);
    QTest::qWait(300);
    QCOMPARE(scanned.size(), 1);
    QTest::keyClick(shell.window, Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(scanned.size(), 2);
    QTRY_VERIFY(content->showsResult());
    // The picker is still at zero here, which shows that neither "Begin" nor "Rescan Current
    // Folder" asked for a folder.
    QCOMPARE(shell.picker->asked, 0);
    QTest::keyClick(shell.window, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(shell.picker->asked, 1);
}

QTEST_MAIN(TestApplicationStart)
#include "tst_applicationstart.moc"
