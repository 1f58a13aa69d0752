// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the Map window on a made-up but realistic home folder (a few thousand files of
// every kind), with one entry selected, zoomed, compared with an earlier scan of it, with
// each panel shown, and again in a dark palette:
//   screenshot_map OUTPUT_FOLDER
#include "AgePanel.h"
#include "EntryList.h"
#include "FileTypesPanel.h"
#include "FolderScanner.h"
#include "LargestFilesPanel.h"
#include "MapFixture.h"
#include "MapState.h"
#include "MapTreeView.h"
#include "Translations.h"
#include "TreemapView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Describes a home folder as nested FixtureEntry values, turns it into a tree in memory and grabs
// the window once per state. All pictures share one window, so each step starts from what the one
// before left behind: selection, zoom, panel, palette and comparison are set and put back in a
// fixed order. A failed save doesn't stop the run but makes the exit status 1; a wrong argument
// count gives 2.
constexpr std::int64_t kMB = 1'000'000;

// Makes file entries with varied sizes and dates from a seeded generator, so the pictures look
// natural yet repeat from run to run. Each file takes two draws, first for its day and then for
// its size, so adding files in one place changes all that are made later by the same Maker.
class Maker
{
public:
    // `count` files named stem-N.ext, sizes spread around `typical` bytes.
    std::vector<FixtureEntry> files(const std::string& stem, const char* ext, int count,
                                    std::int64_t typical)
    {
        std::vector<FixtureEntry> out;
        for (int i = 0; i < count; ++i) {
            // Modified some time in the six years before 2026-12-01.
            const std::int64_t day = 20'787 - std::int64_t(next() % (6 * 365));
            // Sizes run from a quarter of `typical` to just under one and three quarters of it, as
            // long as typical * 3 / 2 stays below 2^31: 4'000'000 gives 1'000'000 to 6'999'999.
            // `typical` must be at least 1, or the remainder would divide by zero. The time of day
            // is noon UTC.
            out.push_back(modifiedAt(
                file(stem + "-" + std::to_string(i) + "." + ext,
                     typical / 4 + std::int64_t(next() % std::uint64_t(typical * 3 / 2))),
                day * 86'400 + 43'200));
        }
        return out;
    }

    std::uint64_t next()
    {
        // A linear congruential step; the unsigned multiplication wraps at 64 bits by definition.
        // The low bits of such a generator repeat quickly, so they are dropped and the top 31 are
        // returned.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 33;
    }

private:
    // The fixed seed makes every new Maker produce the same sequence, which the comparison with
    // the earlier folder depends on.
    std::uint64_t m_state = 7;
};

std::vector<FixtureEntry> join(std::vector<FixtureEntry> a, std::vector<FixtureEntry> b)
{
    for (FixtureEntry& entry : b)
        a.push_back(std::move(entry));
    return a;
}

FixtureEntry homeFolder()
{
    // One Maker serves the whole folder. Several names are looked up again by earlierHomeFolder,
    // savePanels and main, such as "2024 Iceland", "Camera", "raw" and "wedding.mkv", so renaming
    // an entry means changing those places too.
    Maker m;
    std::vector<FixtureEntry> source;
    for (int module = 0; module < 12; ++module)
        source.push_back(
            folder("module" + std::to_string(module),
                   join(m.files("part", "cpp", 30, 14'000), m.files("part", "h", 30, 3'000))));
    return folder(
        "alex",
        {folder("Videos", {folder("2024 Iceland", m.files("GOPR", "mp4", 14, 900 * kMB)),
                           folder("Screencasts", m.files("talk", "webm", 6, 300 * kMB)),
                           file("wedding.mkv", 4'200 * kMB)}),
         folder("Pictures", {folder("Camera", m.files("IMG", "jpg", 600, 4 * kMB)),
                             folder("raw", m.files("DSC", "NEF", 120, 25 * kMB)),
                             folder("Screenshots", m.files("Screenshot", "png", 200, 600'000))}),
         folder("Music", {folder("Albums", m.files("track", "flac", 160, 32 * kMB)),
                          folder("Podcasts", m.files("episode", "mp3", 80, 60 * kMB))}),
         folder("Documents", join(m.files("report", "pdf", 60, 3 * kMB),
                                  join(m.files("letter", "odt", 40, 80'000),
                                       m.files("sheet", "xlsx", 25, 400'000)))),
         folder("Downloads", join(m.files("setup", "iso", 3, 2'500 * kMB),
                                  join(m.files("backup", "tar.gz", 5, 700 * kMB),
                                       m.files("driver", "zip", 12, 40 * kMB)))),
         folder("src", {folder("dunmarrow", source),
                        folder("build", join(m.files("libcore", "so", 6, 30 * kMB),
                                             m.files("object", "o", 300, 400'000)))}),
         folder(".cache", m.files("cache", "bin", 400, 2 * kMB)),
         folder(".local", {folder("bin", m.files("tool", "AppImage", 4, 120 * kMB))}),
         file(".bashrc", 3'771)});
}

// The reference points into the parent's own list and is valid only until that list is resized or
// erased from.
FixtureEntry& childNamed(FixtureEntry& parent, const std::string& name)
{
    for (FixtureEntry& child : parent.children)
        if (child.name == name)
            return child;
    std::abort(); // the fixture above names it
}

void scaleSizes(FixtureEntry& entry, double factor)
{
    // Fractions are cut off: 1'001 scaled by 0.8 becomes 800.
    entry.size = std::int64_t(double(entry.size) * factor);
    for (FixtureEntry& child : entry.children)
        scaleSizes(child, factor);
}

// The home folder some months earlier: no Iceland trip yet, fewer photos, a cache three
// times the size, smaller documents and a somewhat larger build.
FixtureEntry earlierHomeFolder()
{
    // A second call yields the same files and sizes as the current folder, so only the edits below
    // show up as changes.
    FixtureEntry home = homeFolder();
    std::erase_if(childNamed(home, "Videos").children,
                  [](const FixtureEntry& entry) { return entry.name == "2024 Iceland"; });
    // Keeps the first 450 of the 600 photos; a number above 600 would add blank entries instead.
    childNamed(childNamed(home, "Pictures"), "Camera").children.resize(450);
    scaleSizes(childNamed(home, ".cache"), 3.0);
    scaleSizes(childNamed(home, "Documents"), 0.8);
    scaleSizes(childNamed(childNamed(home, "src"), "build"), 1.2);
    return home;
}

QPalette darkPalette()
{
    // Without a colour group, setColor applies to active, inactive and disabled widgets alike.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Mid, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The panels, one picture each, with what each is for on screen; `suffix` before ".png".
bool savePanels(MapFixture& map, const std::shared_ptr<const FolderTree>& tree,
                const std::function<bool(const QString&)>& save, const QString& suffix)
{
    MapWindow& window = *map.window;
    window.panels().setCurrentWidget(&window.largestFiles());
    bool ok = save(QStringLiteral("map-largest") + suffix);
    window.panels().setCurrentWidget(&window.fileTypes());
    QTreeView& types = window.fileTypes().table();
    types.setCurrentIndex(types.model()->index(1, 0)); // the second largest kind
    // save comes before `&& ok` so that the picture is taken even when an earlier one failed.
    ok = save(QStringLiteral("map-types") + suffix) && ok;
    types.clearSelection();
    // A fixed date keeps the picture independent of the day it is made. Sixty months earlier is
    // 2021-12-17, and the generated dates begin at 2020-12-02, so roughly one generated file in
    // six is older than that.
    window.age().setToday(QDate(2026, 12, 17));
    window.panels().setCurrentWidget(&window.age());
    window.age().setOlderThanMonths(60);
    // Selected after the age limit is set, since selectAll covers only the rows listed at that
    // moment.
    window.age().list().selectAll();
    ok = save(QStringLiteral("map-age") + suffix) && ok;
    // Back to the tree panel with the video selected, which is the state the dark picture in main
    // is taken in.
    window.panels().setCurrentWidget(&window.tree());
    map.window->state().select(nodeAt(*tree, {"Videos", "wedding.mkv"}));
    return ok;
}

// A folder scanned with a link to one of its folders followed: the entries reached through
// it carry the link mark, and the status line says where the selected one really is.
bool saveLinks(MapFixture& map, const std::function<bool(const QString&)>& save)
{
    // The folder is deleted on return while the window still holds its tree, so main calls this
    // last.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Projects");
    QDir().mkpath(root + QStringLiteral("/renders"));
    QDir().mkpath(root + QStringLiteral("/notes"));
    // Resizing sets the length without writing data, so on file systems with sparse files these 8
    // GB take up almost no space.
    const auto sized = [](const QString& path, qint64 bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(bytes);
    };
    // The link target is relative and resolves against the folder that holds the link, so "latest"
    // leads to "renders" beside it. The first step that fails ends the chain.
    if (!sized(root + QStringLiteral("/renders/final.mov"), 5'000'000'000) ||
        !sized(root + QStringLiteral("/renders/draft.mov"), 2'100'000'000) ||
        !sized(root + QStringLiteral("/notes/plan.odt"), 900'000'000) ||
        !QFile::link(QStringLiteral("renders"), root + QStringLiteral("/latest")))
        return false;
    SilentScanObserver observer;
    const auto tree = scanFolder(QFile::encodeName(root).toStdString(), observer);
    if (!tree)
        return false;
    map.show(tree, root);
    // nodeAt doesn't report a missing name but stays at the last entry it found, so a wrong path
    // here would show up only in the picture.
    map.window->state().select(nodeAt(*tree, {"latest", "final.mov"}));
    return save(QStringLiteral("map-links"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installTranslations(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_map OUTPUT_FOLDER\n");
        return 2;
    }
    MapFixture map;
    const auto tree = buildFixtureTree(homeFolder());
    // No scan runs for this tree; it is handed over ready-made under an invented path.
    map.show(tree, QStringLiteral("/home/alex"));
    map.window->resize(1200, 760);
    map.window->show();
    if (!QTest::qWaitForWindowExposed(map.window.get()))
        return 1;
    map.window->state().select(nodeAt(*tree, {"Videos", "wedding.mkv"}));
    // Runs the event loop briefly so that pending layout and repainting settle before the first
    // picture.
    QTest::qWait(100);
    // Pending events are handled first, so the picture shows the state just set. The path is
    // printed even when saving fails, and the output folder must already exist because saving an
    // image doesn't create it.
    const std::function<bool(const QString&)> save = [&](const QString& name) {
        const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(name + ".png");
        QApplication::processEvents();
        const bool ok = map.window->grab().save(path);
        std::printf("%s\n", qPrintable(path));
        return ok;
    };
    bool ok = save("map");
    map.window->state().setFocus(nodeAt(*tree, {"Pictures"}));
    map.window->state().select(nodeAt(*tree, {"Pictures", "raw"}));
    ok = save("map-zoomed") && ok;
    // Zooms out again so that the panel pictures show the whole folder.
    map.window->state().setFocus(tree->root().index());
    ok = savePanels(map, tree, save, {}) && ok;
    // Fusion takes its colours from the palette, while some platform styles ignore parts of it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    ok = save("map-dark") && ok;
    ok = savePanels(map, tree, save, QStringLiteral("-dark")) && ok;
    // Only the palette is put back; the remaining pictures are still drawn in Fusion.
    QApplication::setPalette(QApplication::style()->standardPalette());
    // The current tree goes first and the earlier one second. The Iceland folder and the last 150
    // camera photos exist only in the first.
    map.window->setComparison(TreeComparison::compare(tree, buildFixtureTree(earlierHomeFolder())));
    map.window->tree().sortByColumn(5, Qt::DescendingOrder);
    map.window->state().select(nodeAt(*tree, {"Videos"}));
    ok = save("map-changes") && ok;
    // The comparison belongs to the home folder, so it is removed before saveLinks shows a
    // different tree.
    map.window->setComparison(nullptr);
    ok = saveLinks(map, save) && ok;
    return ok ? 0 : 1;
}
