// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyIndicatorView.h"
#include "ContentHarness.h"
#include "ContentView.h"
#include "EmptyFaceView.h"
#include "FolderItemModel.h"
#include "FolderSelection.h"
#include "FolderTreeEdit.h"
#include "FolderView.h"
#include "FreeSpaceLineView.h"
#include "FreeSpaceTint.h"
#include "InformationPanelView.h"
#include "ResultFaceView.h"
#include "SortPickerView.h"
#include "StorageInfoView.h"
#include "VolumePanelView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Local path without the URL scheme, which is the form the window's lines are compared against.
QString displayed(const QUrl& url)
{
    return url.toLocalFile();
}

// A shown, active window over a harness; the saved-folder load of its first showing done.
struct Window
{
    // Builds the view on the harness's data and services, so the harness has to be declared before
    // the window and outlive it. Returning only after the first load means that tests start from a
    // settled idle face, with the picker already called once when no folder is remembered.
    explicit Window(ContentHarness& harness)
        : state(harness.windowState()), view(harness.appData, *state, harness.services())
    {
        // Must exist before show(), since a spy does not record signals emitted before it was
        // connected.
        QSignalSpy loaded(&view, &ContentView::savedFolderLoaded);
        view.resize(850, 750);
        view.show();
        // Shortcuts sent by the tests reach only an active window.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE(loaded.size(), 1);
    }
    // Declared ahead of the view because members are built in this order and destroyed in reverse:
    // the view receives a reference to this state and must go first.
    std::unique_ptr<WindowState> state;
    ContentView view;
};

// Runs one complete scan of the harness folder, which adds one to the scan count that later checks
// start from. Gives false when completion does not arrive within the spy's default five seconds,
// or when the scan ended without a result to show.
bool waitForResult(ContentHarness& harness, ContentView& view)
{
    harness.appData.setSelectedDirectory(harness.folderUrl());
    // Connected before the scan begins so that a quick completion is not missed.
    QSignalSpy completed(&view.scanControl(), &ScanController::scanCompleted);
    view.scanControl().beginScan();
    return completed.wait() && view.showsResult();
}

} // namespace

// Tests the whole window against a harness that stands in for scanner, picker and platform. Slots
// that need a window build their own harness and window, so no state passes from one test to the
// next, and a slot ending in _data fills the table for its namesake. Work that arrives through the
// event loop or from other threads is awaited with QTRY macros or signal spies, while plain
// comparisons state that an effect is immediate.
class TestContentView : public QObject
{
    Q_OBJECT

private slots:
    void idleFaceAtFirstShowing();
    void scanTakesTheWindowThroughItsStates();
    void absentResultReturnsToIdle();
    void rescanShowsEmptyFaceAndLoadsSavedFolderAgain();
    void shortcutsOfEachFace_data();
    void shortcutsOfEachFace();
    void rescanIsDisabledWhileScanning();
    void volumePanelFollowsSettings();
    void freeSpaceLineTint_data();
    void freeSpaceLineTint();
    void informationPanelHidesWhatFiguresLack_data();
    void informationPanelHidesWhatFiguresLack();
    void figuresAreAskedAgainWhenAReadValueChanges();
    void sortPickerIsBoundBothWays();
    void removalThroughTheOwnerUpdatesTotalAndRows();
};

// The window's constructor has already waited for the first load, so the texts and counts can be
// compared directly without polling.
void TestContentView::idleFaceAtFirstShowing()
{
    ContentHarness harness;
    Window window(harness);
    EmptyFaceView& face = window.view.emptyFace();
    QVERIFY(!window.view.showsResult());
    QCOMPARE(face.statusLine()->text(), QStringLiteral("Select folder and click Begin"));
    QCOMPARE(face.folderLine()->text(), QStringLiteral("Selected Folder: /"));
    QVERIFY(face.selectFolderButton()->isVisible() && face.selectFolderButton()->isEnabled());
    QCOMPARE(face.selectFolderButton()->text(), QStringLiteral("Select Folder"));
    QVERIFY(face.beginButton()->isVisible() && face.beginButton()->isEnabled());
    QCOMPARE(face.beginButton()->text(), QStringLiteral("Begin"));
    QVERIFY(!face.busyIndicator()->isVisible());
    // No folder remembered: the panel opened by itself; cancelled, the window stays idle.
    QCOMPARE(harness.picker.calls(), 1);
    QCOMPARE(harness.scan.calls.load(), 0);
}

// Follows one scan from click to result. The gate holds the scan open, which gives the scanning
// face time to be examined, and the release then lets it finish.
void TestContentView::scanTakesTheWindowThroughItsStates()
{
    ContentHarness harness;
    Window window(harness);
    EmptyFaceView& face = window.view.emptyFace();
    harness.scan.gated = true;
    harness.appData.setSelectedDirectory(harness.folderUrl());
    QTest::mouseClick(face.beginButton(), Qt::LeftButton);
    // Requested: the job is submitted, the picture is still the idle one.
    QCOMPARE(face.statusLine()->text(), QStringLiteral("Select folder and click Begin"));

    // The change to the scanning state comes through the event loop, so it has to be polled for.
    QTRY_COMPARE(face.statusLine()->text(), QStringLiteral("Scanning file sizes..."));
    QTRY_COMPARE(face.folderLine()->text(),
                 QStringLiteral("Current Directory: ") + displayed(harness.folderUrl()));
    QVERIFY(!face.selectFolderButton()->isVisible() && !face.selectFolderButton()->isEnabled());
    QVERIFY(!face.beginButton()->isVisible() && !face.beginButton()->isEnabled());
    QVERIFY(face.busyIndicator()->isVisible() && face.busyIndicator()->isAnimating());
    QCOMPARE(face.busyIndicator()->size(), QSize(40, 40));

    // Connected while the scan is still held, so its completion cannot come before the spy.
    QSignalSpy completed(&window.view.scanControl(), &ScanController::scanCompleted);
    harness.scan.release.release();
    QVERIFY(completed.wait());
    QVERIFY(window.view.showsResult());
    ResultFaceView& result = window.view.resultFace();
    // The folder line carries the size of the scanned root, 40 bytes for the harness's own tree.
    QCOMPARE(result.informationPanel()->folderLine()->text(),
             QStringLiteral("Selected folder: ") + displayed(harness.folderUrl()) + " [40 B]");
    const FolderItemModel& rows = result.folderView()->folderModel();
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.index(0, 0).data().toString(), QStringLiteral("scanned"));
    // A fresh result shows its single root row closed.
    QVERIFY(!result.folderView()->isExpanded(rows.index(0, 0)));
    // Volumes and figures arrive separately from the scan result, so they may still be on their
    // way here.
    QTRY_COMPARE(result.volumePanel()->gauges()->volumes().size(), 2);
    QTRY_VERIFY(result.informationPanel()->freeSpaceLine()->isVisible());
    // The volume line is filled from the same figures as the free space line, so the wait above
    // covers it and a plain comparison is enough.
    QCOMPARE(result.informationPanel()->volumeLine()->text(),
             QStringLiteral("Volume of selected folder: Data"));
}

// A scan may end with no tree at all. Completion must still be signalled, or the window would stay
// on its scanning face; it then offers Begin again and records a size of 0.
void TestContentView::absentResultReturnsToIdle()
{
    ContentHarness harness;
    harness.scan.result = nullptr;
    Window window(harness);
    harness.appData.setSelectedDirectory(harness.folderUrl());
    QSignalSpy completed(&window.view.scanControl(), &ScanController::scanCompleted);
    window.view.scanControl().beginScan();
    QVERIFY(completed.wait());
    QVERIFY(!window.view.showsResult());
    QCOMPARE(window.view.emptyFace().statusLine()->text(),
             QStringLiteral("Select folder and click Begin"));
    QVERIFY(window.view.emptyFace().beginButton()->isVisible());
    QCOMPARE(harness.appData.selectedDirectorySize(), 0);
}

// A rescan drops the result, loads the remembered folder again and scans it without asking the
// user.
void TestContentView::rescanShowsEmptyFaceAndLoadsSavedFolderAgain()
{
    ContentHarness harness;
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    // Remember the folder so that the next load restores it instead of opening the panel.
    window.view.folderSelection().saveBookmark(harness.folderUrl());
    // Holds the second scan, so that the empty face is not replaced by a new result during the
    // checks.
    harness.scan.gated = true;
    // Made after the first showing's load, so it counts only the load caused by the rescan.
    QSignalSpy loaded(&window.view, &ContentView::savedFolderLoaded);
    QTest::mouseClick(window.view.resultFace().informationPanel()->rescanButton(), Qt::LeftButton);
    QVERIFY(!window.view.showsResult()); // the result is given up at once
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(harness.picker.calls(), 1); // only the first showing's
    QCOMPARE(harness.appData.currentDirectory(), harness.folderUrl());
    // One scan from waitForResult plus the one started by the rescan.
    QTRY_COMPARE(harness.scan.calls.load(), 2);
}

// Ctrl+S works on both faces, Ctrl+B only on the empty one and Ctrl+R only on the result. The rows
// marked "nothing" check that a face does not answer to the other's shortcut.
void TestContentView::shortcutsOfEachFace_data()
{
    QTest::addColumn<bool>("resultFace");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pickerCalls"); // beyond the first showing's
    QTest::addColumn<int>("scanCalls");   // beyond the one that made the result
    QTest::newRow("empty Ctrl+S selects") << false << int(Qt::Key_S) << 1 << 0;
    QTest::newRow("empty Ctrl+B begins") << false << int(Qt::Key_B) << 0 << 1;
    QTest::newRow("empty Ctrl+R nothing") << false << int(Qt::Key_R) << 0 << 0;
    QTest::newRow("result Ctrl+S selects") << true << int(Qt::Key_S) << 1 << 0;
    QTest::newRow("result Ctrl+B nothing") << true << int(Qt::Key_B) << 0 << 0;
    // Back on the empty face the saved folder is loaded; none is stored, so the panel opens.
    QTest::newRow("result Ctrl+R rescans") << true << int(Qt::Key_R) << 1 << 1;
}

void TestContentView::shortcutsOfEachFace()
{
    QFETCH(bool, resultFace);
    QFETCH(int, key);
    QFETCH(int, pickerCalls);
    QFETCH(int, scanCalls);
    ContentHarness harness;
    Window window(harness);
    if (resultFace)
        QVERIFY(waitForResult(harness, window.view));
    // Taken after the setup, so the rows hold differences. For "result Ctrl+R rescans" both counts
    // stand at 1 here and must reach 2.
    const int scansBefore = harness.scan.calls.load();
    const int picksBefore = harness.picker.calls();
    // Keeps a scan started by the shortcut from finishing and switching the face while the counts
    // are compared.
    harness.scan.gated = true;
    QTest::keySequence(&window.view, QKeySequence(Qt::CTRL | Qt::Key(key)));
    // A shortcut presses its button visibly, so the click lands a moment later.
    QTRY_COMPARE(harness.scan.calls.load(), scansBefore + scanCalls);
    QTRY_COMPARE(harness.picker.calls(), picksBefore + pickerCalls);
    // Where no change is expected, the polls above succeed at once. The pause and second
    // comparison catch a late press or a doubled one.
    QTest::qWait(300);
    QCOMPARE(harness.scan.calls.load(), scansBefore + scanCalls);
    QCOMPARE(harness.picker.calls(), picksBefore + pickerCalls);
}

// The flag is set by hand and no scan runs, so the count stays at 1 unless the disabled button
// lets a press through.
void TestContentView::rescanIsDisabledWhileScanning()
{
    ContentHarness harness;
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    QPushButton* rescan = window.view.resultFace().informationPanel()->rescanButton();
    QCOMPARE(rescan->text(), QStringLiteral("Rescan Current Folder"));
    QVERIFY(rescan->isEnabled());
    harness.appData.setScanInProgress(true);
    QVERIFY(!rescan->isEnabled());
    QTest::keySequence(&window.view, QKeySequence(Qt::CTRL | Qt::Key_R));
    // A shortcut's click lands with a delay, so checking at once would pass even if Ctrl+R still
    // worked.
    QTest::qWait(300);
    QCOMPARE(harness.scan.calls.load(), 1);
    QVERIFY(window.view.showsResult());
    harness.appData.setScanInProgress(false);
    QVERIFY(rescan->isEnabled());
}

// The percentage setting changes heading and gauges in place, without a new query. Hiding the
// panel must not cause a query, and showing it again must.
void TestContentView::volumePanelFollowsSettings()
{
    ContentHarness harness;
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    VolumePanelView* panel = window.view.resultFace().volumePanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->heading()->text(), QStringLiteral("PERCENT FULL - ALL MOUNTED VOLUMES"));
    QCOMPARE(panel->gauges()->columns(), 4);
    harness.appData.setShowPercentFull(false);
    QCOMPARE(panel->heading()->text(), QStringLiteral("PERCENT FREE - ALL MOUNTED VOLUMES"));
    QVERIFY(!panel->gauges()->showPercentFull());

    const int before = harness.platform.volumeQueries.load();
    // One entry instead of the harness's two, so the size of the list tells a fresh answer from
    // the old one.
    harness.platform.setVolumes({VolumeInfo{}}); // no query runs while the panel is hidden
    harness.appData.setShowVolumesPanel(false);
    QVERIFY(!panel->isVisible());
    QCOMPARE(harness.platform.volumeQueries.load(), before);
    harness.appData.setShowVolumesPanel(true);
    // Shown again: the list is asked for afresh, never taken from before.
    QTRY_COMPARE(panel->gauges()->volumes().size(), 1);
    QVERIFY(harness.platform.volumeQueries.load() > before);
}

// The percentage is cut to a whole number and the tint follows from it: red up to 25, yellow from
// 26 to 50, green from 51. The rows on both sides of each limit pin it down.
void TestContentView::freeSpaceLineTint_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("percentText");
    QTest::addColumn<QColor>("tint");
    // Taken from the same function as the line's own colours, so the rows check which tint is
    // chosen and stay valid if a shade changes.
    const QColor red = tintColor(FreeSpaceTint::red);
    const QColor yellow = tintColor(FreeSpaceTint::yellow);
    const QColor green = tintColor(FreeSpaceTint::green);
    QTest::newRow("20") << qint64(20) << qint64(100) << "20% free" << red;
    QTest::newRow("25") << qint64(25) << qint64(100) << "25% free" << red;
    QTest::newRow("26") << qint64(26) << qint64(100) << "26% free" << yellow;
    QTest::newRow("50") << qint64(50) << qint64(100) << "50% free" << yellow;
    QTest::newRow("51") << qint64(51) << qint64(100) << "51% free" << green;
    // Single precision: in double these read 28 and 50 (yellow).
    QTest::newRow("29 single") << qint64(29) << qint64(100) << "29% free" << yellow;
    // The exact share is 50.999999 percent, which would be cut to 50. Floats near 0.51 lie about
    // 0.00000006 apart, so the missing 0.00000001 is lost in rounding and the result is 51.
    QTest::newRow("51 single") << qint64(509'999'990'000) << qint64(1'000'000'000'000) << "51% free"
                               << green;
    // Nothing available is still a valid figure as long as the total is above 0, so the line is
    // filled and not hidden.
    QTest::newRow("none free") << qint64(0) << qint64(4'000'000'000) << "0% free" << red;
}

// Uses the line alone, with no window or harness.
void TestContentView::freeSpaceLineTint()
{
    QFETCH(qint64, available);
    QFETCH(qint64, total);
    QFETCH(QString, percentText);
    QFETCH(QColor, tint);
    FreeSpaceLineView line;
    QVERIFY(line.setFigures({QStringLiteral("Data"), available, total}));
    QCOMPARE(line.percentText()->text(), percentText);
    QCOMPARE(line.tint(), tint);
    // A progress bar whose minimum and maximum are both 0 shows a busy animation instead of a
    // share.
    QVERIFY(line.bar()->maximum() > 0);
    // Only the beginning is compared; the sizes that follow the colon are left open.
    QVERIFY(
        line.title()->text().startsWith(QStringLiteral("Free space on selected volume [Data]: ")));
}

// The volume line needs a name. The free space line needs the name, the figures and a total above
// 0, since a share of nothing cannot be computed.
void TestContentView::informationPanelHidesWhatFiguresLack_data()
{
    QTest::addColumn<FolderVolumeFigures>("figures");
    QTest::addColumn<bool>("volumeLine");
    QTest::addColumn<bool>("freeSpaceLine");
    using FreeSpace = FolderVolumeFigures::FreeSpace;
    QTest::newRow("all") << FolderVolumeFigures{"Data", FreeSpace{"Data", 1, 2}} << true << true;
    // The figures carry a name of their own, but that does not replace the missing volume name, so
    // both lines stay hidden.
    QTest::newRow("no name, figures known")
        << FolderVolumeFigures{std::nullopt, FreeSpace{"Data", 1, 2}} << false << false;
    QTest::newRow("name only") << FolderVolumeFigures{"Data", std::nullopt} << true << false;
    QTest::newRow("total 0") << FolderVolumeFigures{"Data", FreeSpace{"Data", 0, 0}} << true
                             << false;
}

void TestContentView::informationPanelHidesWhatFiguresLack()
{
    QFETCH(FolderVolumeFigures, figures);
    QFETCH(bool, volumeLine);
    QFETCH(bool, freeSpaceLine);
    InformationPanelView panel;
    // Children of a window that is not shown report themselves invisible, which would make the
    // rows that expect true fail.
    panel.show();
    panel.setFigures(figures);
    QCOMPARE(panel.volumeLine()->isVisible(), volumeLine);
    QCOMPARE(panel.freeSpaceLine()->isVisible(), freeSpaceLine);
}

// Free space can change while a result stays on screen, so the figures are read again on an update
// and not kept from the scan.
void TestContentView::figuresAreAskedAgainWhenAReadValueChanges()
{
    ContentHarness harness;
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    FreeSpaceLineView* line = window.view.resultFace().informationPanel()->freeSpaceLine();
    QTRY_COMPARE(line->percentText()->text(), QStringLiteral("25% free"));
    // Files written elsewhere: the next redraw shows the new figures without a rescan.
    harness.platform.setFigures({"Data", FolderVolumeFigures::FreeSpace{"Data", 600, 1000}});
    // Writing the same value back is enough to have the figures asked for again; 600 of 1000 then
    // reads as 60 percent.
    harness.appData.setSelectedDirectorySize(harness.appData.selectedDirectorySize());
    QTRY_COMPARE(line->percentText()->text(), QStringLiteral("60% free"));
    QCOMPARE(harness.scan.calls.load(), 1);
}

// A change of the setting moves the picker, and a choice in the picker writes the setting.
void TestContentView::sortPickerIsBoundBothWays()
{
    ContentHarness harness;
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    QComboBox* picker = window.view.resultFace().sortPicker()->picker();
    QStringList labels;
    for (int i = 0; i < picker->count(); ++i)
        labels << picker->itemText(i);
    QCOMPARE(labels,
             QStringList({"Name Ascending (A-Z)", "Name Descending (Z-A)",
                          "Size Ascending (Smallest First)", "Size Descending (Largest First)"}));
    QCOMPARE(picker->currentIndex(), 0);
    harness.appData.setSortOrder(SortOrder::sizeAsc);
    QCOMPARE(picker->currentIndex(), 2);
    // Connected after the change above, so it counts only what the picker writes.
    QSignalSpy written(&harness.appData, &AppData::sortOrderChanged);
    picker->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it itself.
    emit picker->activated(3);
    QCOMPARE(harness.appData.sortOrder(), SortOrder::sizeDesc);
    // A second entry would mean that the picker, on being updated from the setting, wrote it back
    // again.
    QCOMPARE(written.size(), 1);
}

// Removes x, 4 bytes, from a total of 40, so 36 must remain. The edit has to reach the recorded
// size and the rows without counting as a new result, which would close the open folders.
void TestContentView::removalThroughTheOwnerUpdatesTotalAndRows()
{
    ContentHarness harness;
    harness.scan.result = buildFixtureTree(
        folder("root", {folder("a", {file("x", 4), file("y", 6)}), file("b", 30)}));
    Window window(harness);
    QVERIFY(waitForResult(harness, window.view));
    FolderView& rows = *window.view.resultFace().folderView();
    const QModelIndex root = rows.folderModel().index(0, 0);
    rows.expand(root);
    const auto tree = window.view.scanControl().folder();
    const FolderItem a = tree->root().child(0);
    // Node indices from the root down to the entry, root first; the folders on the way are the
    // ones whose sizes shrink.
    const std::vector<std::uint32_t> chain{tree->root().index(), a.index(), a.child(0).index()};
    const std::optional<TreeRemoval> removal = removeEntry(*tree, chain);
    QVERIFY(removal);
    ResultStore& results = window.view.scanControl().results();
    // Connected before the edit is applied, so the zero at the end covers both the accepted and
    // the refused attempt.
    QSignalSpy replaced(&results, &ResultStore::replaced);
    QVERIFY(results.applyRemoval(*removal));
    QCOMPARE(window.view.scanControl().folder(), removal->tree);
    QCOMPARE(harness.appData.selectedDirectorySize(), 36);
    QVERIFY(rows.isExpanded(rows.folderModel().index(0, 0)));
    QVERIFY(!results.applyRemoval(*removal)); // made from a result no longer shown: refused
    QCOMPARE(harness.appData.selectedDirectorySize(), 36);
    QCOMPARE(replaced.count(), 0); // an edit, not a new result
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestContentView)
#include "tst_contentview.moc"
