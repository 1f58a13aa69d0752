// SPDX-License-Identifier: GPL-3.0-or-later
// Renders each face of the main window from a fixture tree and fixed volume figures:
//   screenshot_mainwindow OUTPUT_FOLDER
#include "BusyIndicatorView.h"
#include "ContentHarness.h"
#include "ContentView.h"
#include "EmptyFaceView.h"
#include "FolderItemModel.h"
#include "FolderScanner.h"
#include "FolderView.h"
#include "ModelSearch.h"
#include "ResultFaceView.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// Decimal megabytes, so 310 * kMB is 310,000,000 bytes and not 310 times 1,048,576.
constexpr std::int64_t kMB = 1'000'000;

// A listing with uneven sizes, dot entries, a file of 0 bytes and a folder with no children. Sizes
// are summed upward by the fixture builder: Pictures comes to 61,000,000 bytes and the root to
// 383,477,867.
FixtureEntry homeFolder()
{
    return folder(
        "alex",
        {
            folder("Documents",
                   {file("thesis.pdf", 12 * kMB), file("notes.txt", 4'096),
                    folder("taxes", {file("2025.ods", 380'000), file("2026.ods", 0)})}),
            folder("Pictures", {file("holiday-01.jpg", 6 * kMB), file("holiday-02.jpg", 7 * kMB),
                                folder("raw", {file("DSC0001.NEF", 48 * kMB)})}),
            folder("Music", {file("album.flac", 310 * kMB)}),
            folder(".cache", {folder("thumbnails", {file("a.png", 90'000)})}),
            folder("empty", {}),
            file(".bashrc", 3'771),
        });
}

// A real folder whose photo has a second name, scanned with hard links counted once: the
// second name is listed at 0 bytes with its mark.
std::shared_ptr<const FolderTree> scanWithHardLinks(const QTemporaryDir& dir)
{
    const std::string root = dir.path().toStdString();
    // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the link is made and the folder is scanned.
    std::ofstream(root + "/photo.jpg") << std::string(2'400'000, 'p');
    std::ofstream(root + "/notes.txt") << std::string(5'000, 'n');
    // Without a second name there is nothing to show; the null result makes main skip the last
    // picture and return 1.
    if (::link((root + "/photo.jpg").c_str(), (root + "/photo-copy.jpg").c_str()) != 0)
        return nullptr;
    SilentScanObserver quiet;
    ScanOptions options;
    // The photo's bytes count once, giving a root of 2,405,000 bytes instead of 4,805,000.
    options.hardLinksOnce = true;
    return scanFolder(root, quiet, options);
}

// Saves the widget as it looks now, in the image format implied by the suffix of the name. Written
// paths go to standard output and failures to standard error, so a caller can collect the list.
bool save(QWidget& widget, const QString& folderPath, const char* name)
{
    // Pending layout and signal work has to run first, or the grab could show the previous state.
    QApplication::processEvents();
    const QString path = QDir(folderPath).filePath(QString::fromLatin1(name));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Opens root, Pictures and raw, parents first, and leaves the other folders closed. No reordering
// happens in between, so plain indexes stay valid throughout.
void expandSome(FolderView& rows)
{
    const FolderItemModel& model = rows.folderModel();
    const QModelIndex root = model.index(0, 0);
    rows.expand(root);
    const QModelIndex pictures = childNamed(model, root, "Pictures");
    rows.expand(pictures);
    rows.expand(childNamed(model, pictures, "raw"));
}

// Keeps the event loop running while it polls, which the window needs to make progress; gives
// false after five seconds.
bool waitUntil(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 5000);
}

} // namespace

// Drives one window through its states in sequence, so each picture starts from what the previous
// step left behind. After a failure the remaining waits and saves are skipped through `ok`, and
// the exit code becomes 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installTranslations(app);
    // Counted after QApplication is built, because it takes the options it knows out of argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_mainwindow OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    ContentHarness harness;
    harness.scan.result = buildFixtureTree(homeFolder());
    // 120 of 500 billion bytes available is 24 percent free; the later figures make it 80 percent.
    harness.platform.setFigures(
        {"Data", FolderVolumeFigures::FreeSpace{"Data", 120'000'000'000, 500'000'000'000}});
    harness.appData.setSelectedDirectory(QUrl::fromLocalFile(QStringLiteral("/home/alex")));
    const std::unique_ptr<WindowState> state = harness.windowState();
    ContentView view(harness.appData, *state, harness.services());
    view.resize(850, 750);
    view.show();
    // The first showing opens the folder picker once; waiting for that call lets the idle face
    // settle before it is grabbed.
    bool ok = waitUntil([&] { return harness.picker.calls() == 1; });
    ok = ok && save(view, out, "mainwindow-empty.png");

    // Closed before the scan begins, so that the scanning face stays up until the release below.
    harness.scan.gated = true;
    view.scanControl().beginScan();
    ok = ok && waitUntil([&] { return view.emptyFace().busyIndicator()->isVisible(); });
    ok = ok && save(view, out, "mainwindow-scanning.png");

    harness.scan.release.release();
    ok = ok && waitUntil([&] { return view.showsResult(); });
    QTest::qWait(200); // the fixed platform answers arrive from their threads
    expandSome(*view.resultFace().folderView());
    ok = ok && save(view, out, "mainwindow-result.png");

    harness.appData.setShowPercentFull(false);
    QTest::qWait(200);
    ok = ok && save(view, out, "mainwindow-result-percent-free.png");

    harness.appData.setShowVolumesPanel(false);
    harness.platform.setFigures(
        {"Data", FolderVolumeFigures::FreeSpace{"Data", 400'000'000'000, 500'000'000'000}});
    QTest::qWait(200);
    ok = ok && save(view, out, "mainwindow-result-no-volumes.png");

    // A long path at the smallest window size: shortened in the middle, the size kept.
    harness.appData.setShowVolumesPanel(true);
    harness.appData.setSelectedDirectory(QUrl::fromLocalFile(
        QStringLiteral("/home/alex/Projects/2026/customer-archive/exports/photographs/raw")));
    view.resize(750, 475);
    QTest::qWait(200);
    ok = ok && save(view, out, "mainwindow-result-long-path.png");

    // Declared here so that the real files outlive the scan and the last picture; its destructor
    // deletes them.
    const QTemporaryDir linked;
    // This rescan gets no release, so the gate must be open beforehand.
    harness.scan.gated = false;
    harness.scan.result = scanWithHardLinks(linked);
    harness.appData.setSelectedDirectory(QUrl::fromLocalFile(linked.path()));
    view.scanControl().rescanFolder();
    ok = ok && harness.scan.result && waitUntil([&] { return view.showsResult(); });
    view.resultFace().folderView()->expandAll();
    QTest::qWait(200);
    ok = ok && save(view, out, "mainwindow-result-hard-links.png");
    return ok ? 0 : 1;
}
