// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpView.h"
#include "MainWindow.h"
#include "MemorySettingsStore.h"
#include "SettingsView.h"
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>

namespace {

// Finds a menu by its title without the mnemonic mark; text() returns a copy, so the menu itself
// keeps its mark. An unknown title gives an empty list, so callers check the size or count on the
// menu being there before they index into it.
QList<QAction*> menuActions(const MainWindow& window, const QString& title)
{
    for (QAction* menuAction : window.menuBar()->actions()) {
        if (menuAction->text().remove(u'&') == title)
            return menuAction->menu()->actions();
    }
    return {};
}

// Counts subclasses too, since inherits() looks through the whole class chain. A window that is
// closed but not yet deleted is hidden, so it is left out. The temporary byte array lives until
// the condition has been evaluated, which keeps the pointer valid for the call.
QList<QWidget*> visibleTopLevels(const QString& className)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className.toUtf8().constData()))
            found.append(widget);
    }
    return found;
}

} // namespace

// Each test builds its own ShellFixture and opens a main window from it, so no window or setting
// carries over to the next test. Menus are checked through their actions, while most shortcuts are
// sent as real key presses, which first need the window to be active.
class TestShellWindow : public QObject
{
    Q_OBJECT

private slots:
    void fileMenuShowsDisabledScanShortcuts();
    void noEditingCommandsAnywhere();
    void scanMenuStopsAndStoresMeasures();
    void helpMenuEntries();
    void viewMenuShowsTheMapOfItsWindow();
    void shortcutsReachOnlyTheButtonOnScreen_data();
    void shortcutsReachOnlyTheButtonOnScreen();
    void helpWindowIsSingle();
    void settingsWindowIsSingle();
    void secondaryWindowsSitOverTheMainWindowAndCloseByKey_data();
    void secondaryWindowsSitOverTheMainWindowAndCloseByKey();
    void developerWebsiteOpensConfiguredAddress();
    void storedDisplaySettingsReachAppDataWhenWindowOpens_data();
    void storedDisplaySettingsReachAppDataWhenWindowOpens();
    void commandLineFolderGoesToContent();
    void contentSizeLimits();

private:
    // Shortcuts are matched against the active window, so this comes before key presses. A failed
    // QVERIFY returns from this helper alone: the test is marked as failed but its remaining lines
    // still run.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
};

void TestShellWindow::fileMenuShowsDisabledScanShortcuts()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    const QList<QAction*> file = menuActions(*window, QStringLiteral("File"));
    QCOMPARE(file.size(), 5);
    const QStringList texts{"Select Folder", "Begin Scan", "Rescan Selected Folder"};
    const QList<QKeySequence> keys{QKeySequence(QStringLiteral("Ctrl+S")),
                                   QKeySequence(QStringLiteral("Ctrl+B")),
                                   QKeySequence(QStringLiteral("Ctrl+R"))};
    // The entries show their keys but stay disabled, and a disabled action does not answer its
    // shortcut. That leaves the same keys free for the buttons in the content.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(file[i]->text(), texts[i]);
        QCOMPARE(file[i]->shortcut(), keys[i]);
        QVERIFY(!file[i]->isEnabled());
    }
    QVERIFY(file[3]->isSeparator());
    QCOMPARE(file[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QVERIFY(file[4]->isEnabled());
}

void TestShellWindow::scanMenuStopsAndStoresMeasures()
{
    auto store = std::make_unique<MemorySettingsStore>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good for as long as
    // the fixture's app keeps the store.
    SettingsStore* settings = store.get();
    ShellFixture shell(std::move(store));
    MainWindow* window = shell.app->openMainWindow();
    QStringList titles;
    for (QAction* menuAction : window->menuBar()->actions())
        titles << menuAction->text().remove(u'&');
    QCOMPARE(titles, QStringList({"File", "Edit", "Scan", "View", "Help"}));

    const QList<QAction*> scan = menuActions(*window, QStringLiteral("Scan"));
    QCOMPARE(scan.size(), 6);
    QCOMPARE(scan[0]->text(), QStringLiteral("Stop Scan"));
    QCOMPARE(scan[0]->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(!scan[0]->isEnabled()); // offered only while a scan runs
    // The running state is switched by hand, so no scan is needed to check the entry.
    window->setScanRunning(true);
    QVERIFY(scan[0]->isEnabled());
    window->setScanRunning(false);
    QVERIFY(!scan[0]->isEnabled());
    const QStringList measures{"Follow Links to Folders", "Count Hard Links Once",
                               "Show Disk Usage", "Stay on This File System"};
    for (int i = 0; i < measures.size(); ++i) {
        // The measures start at index 2, after Stop Scan and the entry at index 1: i = 0 is Follow
        // Links to Folders at 2, and i = 3 is Stay on This File System at 5.
        QAction* toggle = scan[i + 2];
        QCOMPARE(toggle->text(), measures[i]);
        QVERIFY(toggle->isCheckable());
        QCOMPARE(toggle->isChecked(), i == 0); // only links are followed by default
    }
    // Show Disk Usage starts unchecked, so one trigger turns it on; Follow Links to Folders below
    // starts checked and turns off. Each fallback is the opposite of the expected value, so a
    // setting that was not stored fails.
    scan[4]->trigger();
    QVERIFY(settings->flag(QStringLiteral("showDiskUsage"), false));
    scan[2]->trigger();
    QVERIFY(!settings->flag(QStringLiteral("followLinksToFolders"), true));
}

void TestShellWindow::noEditingCommandsAnywhere()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    // Takes each binding the platform has for a command, not just the main one, so alternative
    // keys are caught as well.
    QList<QKeySequence> editingKeys;
    for (auto command : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                         QKeySequence::Copy, QKeySequence::Paste})
        editingKeys += QKeySequence::keyBindings(command);
    for (QAction* menuAction : window->menuBar()->actions()) {
        // Looks at the direct entries of each menu and does not go down into submenus.
        for (QAction* action : menuAction->menu()->actions()) {
            const QString text = action->text().remove(u'&');
            // The match is case-sensitive and finds the word anywhere in the label, so a longer
            // entry that contains "Copy" fails too.
            for (const char* word : {"Undo", "Redo", "Cut", "Copy", "Paste"})
                QVERIFY2(!text.contains(QLatin1String(word)), qPrintable(text));
            for (const QKeySequence& key : action->shortcuts())
                QVERIFY2(!editingKeys.contains(key), qPrintable(key.toString()));
        }
    }
}

void TestShellWindow::helpMenuEntries()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    const QList<QAction*> help = menuActions(*window, QStringLiteral("Help"));
    QCOMPARE(help.size(), 2);
    QCOMPARE(help[0]->text(), QStringLiteral("Help"));
    QCOMPARE(help[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(help[1]->text(), QStringLiteral("Developer Website"));
    QCOMPARE(help[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    const QList<QAction*> edit = menuActions(*window, QStringLiteral("Edit"));
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit[0]->text(), QStringLiteral("Settings..."));
    // Which key it is stays open here. settingsWindowIsSingle presses the first one in this list,
    // so the list must not be empty.
    QVERIFY(!edit[0]->shortcuts().isEmpty());
}

void TestShellWindow::viewMenuShowsTheMapOfItsWindow()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    QStringList titles;
    for (QAction* menuAction : window->menuBar()->actions())
        titles << menuAction->text().remove(u'&');
    QCOMPARE(titles, (QStringList{"File", "Edit", "Scan", "View", "Help"}));
    const QList<QAction*> view = menuActions(*window, QStringLiteral("View"));
    QCOMPARE(view.size(), 1);
    QCOMPARE(view[0]->text(), QStringLiteral("Show Map"));
    QCOMPARE(view[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    view[0]->trigger();
    // Comparing the whole list checks two things: the map was asked for once, and for the content
    // of this window.
    QCOMPARE(shell.mapsShown, QList<QWidget*>{shell.content.data()});
}

void TestShellWindow::shortcutsReachOnlyTheButtonOnScreen_data()
{
    // Each row names the face on screen, the key pressed with Ctrl, and the button that must
    // answer. An empty name means that no button may answer: Ctrl+R has nothing to rescan on the
    // empty face, and Ctrl+B has no button on the result face.
    QTest::addColumn<bool>("resultFace");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("empty, Ctrl+S") << false << int(Qt::Key_S) << "Select Folder";
    QTest::newRow("empty, Ctrl+B") << false << int(Qt::Key_B) << "Begin";
    QTest::newRow("empty, Ctrl+R") << false << int(Qt::Key_R) << "";
    QTest::newRow("result, Ctrl+S") << true << int(Qt::Key_S) << "Select New Folder";
    QTest::newRow("result, Ctrl+B") << true << int(Qt::Key_B) << "";
    QTest::newRow("result, Ctrl+R") << true << int(Qt::Key_R) << "Rescan Current Folder";
}

void TestShellWindow::shortcutsReachOnlyTheButtonOnScreen()
{
    QFETCH(bool, resultFace);
    QFETCH(int, key);
    QFETCH(QString, button);
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    // The face is chosen before the key press, so that its buttons are the ones on screen when the
    // shortcut arrives.
    shell.content->showResultFace(resultFace);
    activate(window);
    QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
    // A button answers its shortcut with an animated click, which lands a moment later.
    if (button.isEmpty())
        QTest::qWait(300);
    else
        QTRY_COMPARE(shell.content->clicks(button), 1);
    // The total catches a click on a wrong button as well. For "result, Ctrl+S" it must be 1, the
    // click on Select New Folder; for "result, Ctrl+B" it must be 0.
    QCOMPARE(shell.content->totalClicks(), button.isEmpty() ? 0 : 1);
}

void TestShellWindow::helpWindowIsSingle()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    activate(window);
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    // A QPointer turns null when its widget is deleted, which the check after close() relies on.
    QPointer<QWidget> help = shell.app->helpWindow();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help->objectName(), QStringLiteral("helpView"));
    // Opening Help can take the activation away, so the main window is made active again before
    // the second press.
    activate(window);
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(shell.app->helpWindow(), help.data());
    QCOMPARE(visibleTopLevels(QStringLiteral("HelpView")).size(), 1);

    help->close();
    // Polled because the deletion may wait for the event loop. Closing must destroy the window,
    // not just hide it, and openHelp() must then make a new one.
    QTRY_VERIFY(!help);
    shell.app->openHelp();
    QVERIFY(shell.app->helpWindow());
    QCOMPARE(visibleTopLevels(QStringLiteral("HelpView")).size(), 1);
}

void TestShellWindow::settingsWindowIsSingle()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    // The key is read from the menu because it is not fixed in these tests.
    const QList<QKeySequence> keys = menuActions(*window, QStringLiteral("Edit"))[0]->shortcuts();
    // The second press must find the window that the first one opened; two visible SettingsView
    // windows would fail the count below.
    for (int i = 0; i < 2; ++i) {
        activate(window);
        QTest::keySequence(window, keys.first());
    }
    auto* settings = qobject_cast<SettingsView*>(shell.app->settingsWindow());
    QVERIFY(settings);
    QCOMPARE(settings->size(), QSize(300, 200));
    QCOMPARE(visibleTopLevels(QStringLiteral("SettingsView")).size(), 1);
}

void TestShellWindow::secondaryWindowsSitOverTheMainWindowAndCloseByKey_data()
{
    QTest::addColumn<bool>("help");
    QTest::addColumn<QKeySequence>("closeKey");
    QTest::newRow("help, Escape") << true << QKeySequence(Qt::Key_Escape);
    QTest::newRow("help, Ctrl+W") << true << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("settings, Escape") << false << QKeySequence(Qt::Key_Escape);
    QTest::newRow("settings, Ctrl+W") << false << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void TestShellWindow::secondaryWindowsSitOverTheMainWindowAndCloseByKey()
{
    QFETCH(bool, help);
    QFETCH(QKeySequence, closeKey);
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    activate(window);
    // Help is opened by key and Settings by a direct call; from here on both go through the same
    // checks.
    if (help)
        QTest::keyClick(window, Qt::Key_F1); // beside Ctrl+P
    else
        shell.app->openSettings();
    QPointer<QWidget> secondary = help ? shell.app->helpWindow() : shell.app->settingsWindow();
    QVERIFY(secondary);
    // Only the centre has to lie inside the main window's frame, so a secondary window may still
    // reach over an edge.
    QVERIFY(window->frameGeometry().contains(secondary->frameGeometry().center()));
    // The close key belongs to the secondary window, so that window must be the active one.
    activate(secondary);
    QTest::keySequence(secondary, closeKey);
    // Null means the window was deleted; one that is only hidden would time out here.
    QTRY_VERIFY(!secondary);
}

void TestShellWindow::developerWebsiteOpensConfiguredAddress()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    activate(window);
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    // The fixture collects the addresses in a list, so this also shows that one press opens the
    // address once.
    QCOMPARE(shell.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://maker.example/"))});
}

void TestShellWindow::storedDisplaySettingsReachAppDataWhenWindowOpens_data()
{
    // An invalid QVariant stands for a key that was never stored, which is different from a stored
    // false. The last two columns hold what AppData must show afterwards, with true as the value
    // for a missing key.
    QTest::addColumn<QVariant>("storedPanel");
    QTest::addColumn<QVariant>("storedPercentFull");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("percentFull");
    QTest::newRow("first launch") << QVariant() << QVariant() << true << true;
    QTest::newRow("panel off") << QVariant(false) << QVariant() << false << true;
    QTest::newRow("percent free") << QVariant() << QVariant(false) << true << false;
    QTest::newRow("both stored on") << QVariant(true) << QVariant(true) << true << true;
}

void TestShellWindow::storedDisplaySettingsReachAppDataWhenWindowOpens()
{
    QFETCH(QVariant, storedPanel);
    QFETCH(QVariant, storedPercentFull);
    QFETCH(bool, panel);
    QFETCH(bool, percentFull);
    auto store = std::make_unique<MemorySettingsStore>();
    // A missing key must stay missing: toBool() on an invalid QVariant gives false, which would
    // store a real value and hide the default.
    if (storedPanel.isValid())
        store->setFlag(QStringLiteral("showVolumesPanel"), storedPanel.toBool());
    if (storedPercentFull.isValid())
        store->setFlag(QStringLiteral("showPercentFull"), storedPercentFull.toBool());
    ShellFixture shell(std::move(store));
    // The opposite of what is stored, so a copy that never happens shows.
    shell.app->appData().setShowVolumesPanel(!panel);
    shell.app->appData().setShowPercentFull(!percentFull);
    // Made after the values above are set, so it counts just the changes made by opening the
    // window. In the "panel off" row AppData goes from true to the stored false with one signal; a
    // second copy would make the count 2.
    QSignalSpy panelSpy(&shell.app->appData(), &AppData::showVolumesPanelChanged);
    shell.app->openMainWindow();
    QCOMPARE(shell.app->appData().showVolumesPanel(), panel);
    QCOMPARE(shell.app->appData().showPercentFull(), percentFull);
    QCOMPARE(panelSpy.size(), 1);
}

void TestShellWindow::commandLineFolderGoesToContent()
{
    ShellFixture shell;
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp"));
    shell.app->openMainWindow(folder);
    // One entry in the list means the content was made once, with the folder given to
    // openMainWindow().
    QCOMPARE(shell.initialFolders, QList<std::optional<QUrl>>{folder});
}

void TestShellWindow::contentSizeLimits()
{
    ShellFixture shell;
    MainWindow* window = shell.app->openMainWindow();
    QCOMPARE(window->centralWidget()->minimumSize(), QSize(750, 475));
    QCOMPARE(window->centralWidget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Asks for less than the content's minimum; the window has to stay large enough to give the
    // content 750 by 475.
    window->resize(100, 100);
    // Sizes can settle through the event loop, so the width is polled; the height is then read
    // directly.
    QTRY_VERIFY(window->centralWidget()->width() >= 750);
    QVERIFY(window->centralWidget()->height() >= 475);

    // With plenty of room the content gets its ideal 850 by 750.
    window->fitIdealSize(QRect(0, 0, 3000, 2000));
    QTRY_COMPARE(window->centralWidget()->size(), QSize(850, 750));
    // Here 750 does not fit into a height of 600, so the window gives up height. The width of 850
    // fits into 1000 and must stay.
    window->fitIdealSize(QRect(0, 0, 1000, 600));
    QTRY_VERIFY(window->height() <= 600);
    QCOMPARE(window->centralWidget()->width(), 850);
}

QTEST_MAIN(TestShellWindow)
#include "tst_shellwindow.moc"
