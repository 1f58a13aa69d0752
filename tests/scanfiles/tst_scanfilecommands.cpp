// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "ContentHarness.h"
#include "EmptyFaceView.h"
#include "HangingMount.h"
#include "MainWindow.h"
#include "ScanFileCommands.h"
#include "ScanFileFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <sys/stat.h>

namespace {

// Pastes `root` and `children` into the JSON as they are, so both must already be escaped.
// `children` goes right after the root's object and so brings its own leading comma; empty text
// gives a root with nothing in it. The root carries no sizes: whatever total a test sees comes
// from its children.
QByteArray exportOf(const char* root, const QByteArray& children)
{
    return QByteArray("[1,2,{\"timestamp\":1700000000},[{\"name\":\"") + root + "\"}" + children +
           "]]";
}

} // namespace

// A main window with a real content view and the scan-file commands, answering the
// dialogs from a script and recording what they were asked to show.
class TestScanFileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each data
    // row, so no row sees another's window.
    void init();
    void cleanup();
    void fileMenuListsCommandsAfterTheScanEntries();
    void keysForAFolderAndAScanFileDoNotClash();
    void openedFileBecomesTheResult();
    void severalFilesOpenTogether();
    void unreadableFileChangesNothing();
    void savedResultOpensAgain_data();
    void savedResultOpensAgain();
    void comparisonIsKeptUntilTheResultChanges();
    void commandsWaitWhileScanning();
    void commandLineNamesScanFiles();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void hungMountLeavesTheWindowAnswering();

private:
    // The lambdas read the answer members when a dialog is asked for, not when it is set up here.
    // A test can therefore set its answer after init(), as long as it does so before triggering
    // the action.
    [[nodiscard]] ScanFileDialogs scriptedDialogs()
    {
        ScanFileDialogs dialogs;
        dialogs.chooseFilesToOpen = [this](QWidget*) { return m_answerFiles; };
        dialogs.chooseFileToSave = [this](QWidget*, const QString&) { return m_answerFile; };
        // Shares `m_answerFile` with the save dialog, so a test that uses both must set it before
        // each.
        dialogs.chooseOlderFile = [this](QWidget*) { return m_answerFile; };
        dialogs.showError = [this](QWidget*, const QString& title, const QString& text) {
            m_shown << title + ": " + text;
        };
        dialogs.showChanges = [this](QWidget*, const QString& summary, const QString& details) {
            m_shown << summary + "\n" + details;
        };
        return dialogs;
    }
    // Reads run off the GUI thread: these wait for the outcome.
    [[nodiscard]] bool finished(QSignalSpy& done)
    {
        // wait() returns true only for a signal that comes after it is called, so one already
        // recorded has to be looked for first. The signal's first argument is the outcome; a read
        // that takes over a minute counts as failed.
        return (!done.isEmpty() || done.wait(60000)) && done.takeFirst().at(0).toBool();
    }
    [[nodiscard]] bool open(const QStringList& files)
    {
        // The spy must exist before the read starts, or a signal sent during openFiles() would be
        // missed. If openFiles() refuses, nothing is waited for.
        QSignalSpy done(m_commands, &ScanFileCommands::readFinished);
        return m_commands->openFiles(files) && finished(done);
    }
    [[nodiscard]] bool trigger(QAction* action)
    {
        // Unlike openFiles(), trigger() returns nothing, so an action that starts no read ends
        // here as false after the full wait.
        QSignalSpy done(m_commands, &ScanFileCommands::readFinished);
        action->trigger();
        return finished(done);
    }
    [[nodiscard]] QString write(const char* name, const QByteArray& json)
    {
        return QString::fromStdString(m_files.write(name, json));
    }

    // Lives as long as the test object: init() does not renew it, so the files of all tests share
    // one fixture.
    ScanFileFixture m_files;
    std::unique_ptr<ContentHarness> m_harness;
    // Set again by each init(), like `m_commands`; neither may be carried from one test to the
    // next.
    ContentView* m_view = nullptr;
    ScanFileCommands* m_commands = nullptr;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_answerFiles;
    QString m_answerFile;
    QStringList m_shown;
};

void TestScanFileCommands::init()
{
    m_harness = std::make_unique<ContentHarness>();
    // release() leaves the state without an owner. The view's constructor needs it by reference,
    // so only afterwards can it be made the view's child, to be deleted along with it.
    WindowState* state = m_harness->windowState().release();
    m_view = new ContentView(m_harness->appData, *state, m_harness->services());
    state->setParent(m_view);
    m_commands =
        new ScanFileCommands(m_harness->appData, m_view->scanControl(), m_view, scriptedDialogs());
    m_window = std::make_unique<MainWindow>(m_view, ShellCommands{});
    // Only the messages are cleared. The scripted answers stay from the test before, so each test
    // sets those it needs.
    m_shown.clear();
}

void TestScanFileCommands::cleanup()
{
    // The window's view was built on the harness's data and services, so the window goes while
    // they still exist.
    m_window.reset();
    m_harness.reset();
}

void TestScanFileCommands::fileMenuListsCommandsAfterTheScanEntries()
{
    QMenu* file = m_window->menuBar()->actions().first()->menu();
    QStringList texts;
    // A separator becomes "-", and an action without a shortcut keeps the space after its text,
    // hence "Compare with Scan File... " below.
    for (QAction* action : file->actions())
        texts << (action->isSeparator() ? "-"
                                        : action->text() + " " + action->shortcut().toString());
    QCOMPARE(texts, (QStringList{"Select Folder Ctrl+S", "Begin Scan Ctrl+B",
                                 "Rescan Selected Folder Ctrl+R", "-",
                                 "Open Scan File... Ctrl+Shift+O", "Save Scan As... Ctrl+Shift+S",
                                 "Compare with Scan File... ", "-", "&Quit Ctrl+Q"}));
    // With no result yet there is nothing to save or compare, but a file can be opened.
    QVERIFY(m_commands->openAction()->isEnabled());
    QVERIFY(!m_commands->saveAction()->isEnabled());
    QVERIFY(!m_commands->compareAction()->isEnabled());
}

// Ctrl+O chooses a folder where a folder button is on screen; Ctrl+Shift+O opens a file.
void TestScanFileCommands::keysForAFolderAndAScanFileDoNotClash()
{
    QSignalSpy loaded(m_view, &ContentView::savedFolderLoaded); // the panel it opens by itself
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Shortcuts reach only an active window, so the key clicks have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(m_view->emptyFace().selectFolderButton()->isVisible());
    const int before = m_harness->picker.calls();
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(m_harness->picker.calls(), before + 1);
    m_answerFiles = {write("server.json", exportOf("/srv/data", ",{\"name\":\"a\",\"asize\":40}"))};
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(m_view->showsResult());
    // Still one call more than before: the second key opened the file without asking the folder
    // picker as well.
    QCOMPARE(m_harness->picker.calls(), before + 1);
}

void TestScanFileCommands::openedFileBecomesTheResult()
{
    m_answerFiles = {write("server.json", exportOf("/srv/data", ",{\"name\":\"a\",\"asize\":40}"))};
    QVERIFY(trigger(m_commands->openAction()));
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_view->showsResult());
    // The root shows the last part of its path, and its 40 bytes are those of `a`. The selected
    // directory below keeps the full path.
    QCOMPARE(outline(m_view->scanControl().folder()->root()), "data=40[a=40]");
    QCOMPARE(m_harness->appData.selectedDirectory(), QUrl::fromLocalFile("/srv/data"));
    QCOMPARE(m_harness->appData.selectedDirectorySize(), 40);
    QCOMPARE(m_window->windowTitle(), QString::fromUtf8("server.json \u2014 Dunmarrow"));
    QVERIFY(m_commands->saveAction()->isEnabled());
    QVERIFY(m_commands->compareAction()->isEnabled());
}

void TestScanFileCommands::severalFilesOpenTogether()
{
    QVERIFY(open({write("a.json", exportOf("/", ",{\"name\":\"x\",\"asize\":1}")),
                  write("b.json", exportOf("/", ",{\"name\":\"y\",\"asize\":2}"))}));
    // Both files have the root "/", so each is labelled with its file name under a joint root,
    // whose size is 1 + 2 = 3.
    QCOMPARE(outline(m_view->scanControl().folder()->root()),
             "2 scans=3[a.json: /=1[x=1],b.json: /=2[y=2]]");
    QCOMPARE(m_harness->appData.selectedDirectorySize(), 3);
    QCOMPARE(m_window->windowTitle(), QString::fromUtf8("a.json, b.json \u2014 Dunmarrow"));
}

void TestScanFileCommands::unreadableFileChangesNothing()
{
    QVERIFY(open({write("good.json", exportOf("/g", ""))}));
    const ScanController::Result before = m_view->scanControl().folder();
    // The header and the root are valid and the fault comes only at the second entry, so reading
    // is well under way when it fails. The minus sign is byte 43 counted from 0, which is column
    // 44 counted from 1.
    const QString bad =
        write("bad.json", "[1,2,{},[{\"name\":\"/b\"},{\"name\":\"x\",\"asize\":-1}]]");
    QVERIFY(!open({bad}));
    QCOMPARE(m_shown, QStringList{"Cannot Open Scan File: " + bad +
                                  ": line 1, column 44 (byte 43): expected a size in bytes for "
                                  "\"asize\" of 0 or more, found a negative number"});
    // The very same result as before, not an equal one read again.
    QCOMPARE(m_view->scanControl().folder(), before);
    QCOMPARE(m_harness->appData.selectedDirectory(), QUrl::fromLocalFile("/g"));
    QCOMPARE(m_window->windowTitle(), QString::fromUtf8("good.json \u2014 Dunmarrow"));
}

void TestScanFileCommands::savedResultOpensAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("ncdu JSON") << "saved.json" << QByteArray("[1,2,");
    // The length is given because the text ends in a zero byte, at which QByteArray would
    // otherwise stop: 13 letters and the zero make 14.
    QTest::newRow("binary") << "saved.dmscan" << QByteArray("DUNMARROWSCAN\0", 14);
}

// The file's name chooses its format; the window opens either again as the same result.
void TestScanFileCommands::savedResultOpensAgain()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QVERIFY(open({write("first.json", exportOf("/home/me", ",{\"name\":\"b\",\"asize\":7},"
                                                           "[{\"name\":\"d\"},{\"name\":\"c\","
                                                           "\"asize\":3}]"))}));
    m_answerFile = QString::fromStdString(m_files.path(name.toStdString()));
    // Saving is not waited for: the file must be complete when trigger() returns, since it is read
    // right below.
    m_commands->saveAction()->trigger();
    QVERIFY(m_shown.isEmpty());
    QFile written(m_answerFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(start.size()) == start);
    // Read first without the window, so that a fault in the file can be told from one in the
    // window's opening of it. The sizes add up as 7 + 3 = 10.
    const ScanFileResult saved = m_files.open(m_answerFile.toStdString());
    QVERIFY(!saved.error);
    QCOMPARE(outline(saved.scan.tree->root()), "me=10[b=7,d=3[c=3]]");
    QCOMPARE(saved.scan.rootPath(), "/home/me");
    QCOMPARE(saved.scan.timestamps.front(), 1700000000);
    QVERIFY(open({m_answerFile}));
    QCOMPARE(outline(m_view->scanControl().folder()->root()), "me=10[b=7,d=3[c=3]]");
    QCOMPARE(m_harness->appData.selectedDirectory(), QUrl::fromLocalFile("/home/me"));
    // The folder does not exist, so saving fails and shows the first message of this test.
    QVERIFY(!m_commands->saveTo(QString::fromStdString(m_files.path("no/such/folder.json"))));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().startsWith("Cannot Save Scan: "));
}

void TestScanFileCommands::comparisonIsKeptUntilTheResultChanges()
{
    QVERIFY(open({write("now.json", exportOf("/r", ",{\"name\":\"a\",\"asize\":5000}"))}));
    // Created after the first file is open, so that only changes from the comparison onwards are
    // counted.
    QSignalSpy changed(m_commands, &ScanFileCommands::comparisonChanged);
    m_answerFile = write("then.json", exportOf("/r", ",{\"name\":\"a\",\"asize\":1000}"));
    QVERIFY(trigger(m_commands->compareAction()));
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_commands->comparison());
    // Now minus then: 5000 - 1000 = 4000, positive for growth. The summary counts two grown, the
    // root and `a`, but lists only `a`; a KB is 1000 bytes here.
    QCOMPARE(m_commands->comparison()->delta(m_view->scanControl().folder()->root()), 4000);
    QCOMPARE(m_shown, QStringList{"Change of /r: +4.00 KB (was 1.00 KB, now 5.00 KB); 2 grown, "
                                  "0 shrunk, 0 new, 0 removed\n    +4.00 KB  grown    /r/a\n"});
    // Dropping the result drops the comparison made against it, which is announced as the second
    // change.
    m_view->scanControl().results().clear();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!m_commands->comparison());
    QCOMPARE(m_window->windowTitle(), QString());
}

void TestScanFileCommands::commandsWaitWhileScanning()
{
    QVERIFY(open({write("s.json", exportOf("/s", ""))}));
    // Only the flag is set and no scan runs. A result is open, so the flag alone accounts for save
    // and compare being disabled.
    m_harness->appData.setScanInProgress(true);
    QVERIFY(!m_commands->openAction()->isEnabled());
    QVERIFY(!m_commands->saveAction()->isEnabled());
    QVERIFY(!m_commands->compareAction()->isEnabled());
    m_harness->appData.setScanInProgress(false);
    QVERIFY(m_commands->openAction()->isEnabled());
    QVERIFY(m_commands->saveAction()->isEnabled());
}

void TestScanFileCommands::commandLineNamesScanFiles()
{
    // Covers both spellings of the option. A relative name is resolved against the current
    // directory; the files need not exist, as they are only parsed.
    CommandLineRequest request =
        parseCommandLine({"dunmarrow", "--open", "a.json", "--open=/srv/b.json.gz"});
    QCOMPARE(request.scanFiles, (QStringList{QDir::current().absoluteFilePath("a.json"),
                                             QStringLiteral("/srv/b.json.gz")}));
    QVERIFY(request.problem.isEmpty());
    // Given scan files and a folder, the files win: the folder is dropped and the user is told so.
    request = parseCommandLine({"dunmarrow", "--open", "a.json", "/tmp"});
    QVERIFY(!request.folder);
    QCOMPARE(request.problem,
             QStringLiteral("dunmarrow: opening the scan files; the folder is not scanned."));
}

// A pipe, a device or a folder is refused at once, before anything waits on it.
void TestScanFileCommands::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("pipe") << "pipe"
                          << "is a pipe (FIFO), not a scan file";
    QTest::newRow("device") << "device"
                            << "is a device, not a scan file";
    QTest::newRow("folder") << "folder"
                            << "is a folder, not a scan file";
}

void TestScanFileCommands::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // The path for the "device" row; the other two rows replace it. Reading this device would
    // never reach an end.
    QString path = QStringLiteral("/dev/zero");
    if (kind == "pipe") {
        path = QString::fromStdString(m_files.path("pipe.json"));
        // Nobody writes to this pipe, so a plain blocking open for reading would wait forever.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        path = QString::fromStdString(m_files.path(""));
    }
    QVERIFY(!open({path}));
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown.first().contains(why), qPrintable(m_shown.first()));
    QVERIFY(!m_view->scanControl().folder());
    QVERIFY(m_commands->openAction()->isEnabled());
}

// Opening a file whose open() never returns: the window answers, Cancel gives it back at
// once, and the result stays as it was.
void TestScanFileCommands::hungMountLeavesTheWindowAnswering()
{
    HangingMount mount(QStringLiteral(DUNMARROW_HANGFS));
    // Where the hanging file system cannot be set up, the test is skipped rather than failed.
    if (!mount.whyNot().isEmpty())
        QSKIP(qPrintable(mount.whyNot()));
    QVERIFY(open({write("good.json", exportOf("/g", ""))}));
    const ScanController::Result before = m_view->scanControl().folder();
    QSignalSpy done(m_commands, &ScanFileCommands::readFinished);
    // True means only that the read has started; its outcome comes with readFinished.
    QVERIFY(m_commands->openFiles({mount.folder() + QStringLiteral("/hang.json")}));
    QVERIFY(m_commands->isReading());
    QVERIFY(!m_commands->openAction()->isEnabled());
    QVERIFY(!done.wait(300)); // still waiting on the file system, while events are handled
    m_commands->cancelReading();
    // No events are handled between the cancel and this line, so the signal must be sent from
    // within cancelReading() itself.
    QCOMPARE(done.size(), 1);
    QVERIFY(!done.first().at(0).toBool());
    QVERIFY(!m_commands->isReading());
    QVERIFY(m_commands->openAction()->isEnabled());
    QCOMPARE(m_view->scanControl().folder(), before);
    // A cancelled read ends as false like a failed one, but shows no error.
    QVERIFY(m_shown.isEmpty());
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestScanFileCommands)
#include "tst_scanfilecommands.moc"
