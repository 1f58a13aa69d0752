// SPDX-License-Identifier: GPL-3.0-or-later
// A walk with worker threads gives exactly what the sequential walk gives, copes with a tree
// that changes under it, and stops when asked.
#include "FixtureTree.h"
#include "FolderScanner.h"
#include "RecordingObserver.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr int kFolders = 300; // ThreadSanitizer runs a hundred times slower
#else
constexpr int kFolders = 3000;
#endif
constexpr int kFilesPerFolder = 30;

// A six-wide tree of kFolders folders, each with files of varied lengths, links of every
// kind now and then, and a small link maze beside it.
void build(const FixtureTree& fixture)
{
    std::vector<std::string> paths(kFolders);
    paths[0] = "f0";
    fixture.folder(paths[0]);
    for (int i = 1; i < kFolders; ++i) {
        paths[i] = paths[(i - 1) / 6] + "/f" + std::to_string(i);
        fixture.folder(paths[i]);
    }
    for (int i = 0; i < kFolders; ++i) {
        for (int f = 0; f < kFilesPerFolder; ++f)
            fixture.file(paths[i] + "/file" + std::to_string(f), (i * 31 + f * 7) % 5000);
        // To a leaf: every link to a folder is entered, so one to a big subtree would
        // walk all of it again.
        if (i % 10 == 0)
            fixture.link(fixture.path(paths[kFolders - 1 - i / 10]), paths[i] + "/toFolder");
        if (i % 15 == 0)
            fixture.link("file0", paths[i] + "/toFile");
        if (i % 25 == 0)
            fixture.link("nowhere", paths[i] + "/dangling");
        if (i % 40 == 0)
            fixture.link("..", paths[i] + "/up");
    }
    // Folders big enough to be examined in slices, with subfolders and links among the files.
    for (int w = 0; w < 2; ++w) {
        const std::string wide = "wide" + std::to_string(w);
        fixture.folder(wide);
        for (int e = 0; e < 1200; ++e) {
            const std::string name = wide + "/e" + std::to_string(e);
            if (e % 97 == 0) {
                fixture.folder(name);
                fixture.file(name + "/inner", e);
            } else if (e % 131 == 0)
                fixture.link("e97", name);
            else
                fixture.file(name, e * 13 % 7000);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const std::string maze = "maze" + std::to_string(i);
        fixture.folder(maze);
        fixture.link("../maze" + std::to_string(i + 1), maze + "/a");
        fixture.link("../maze" + std::to_string(i + 1), maze + "/b");
    }
}

// The tree as text, in listing order: path, size and flags of every record.
void describe(const FolderTree& tree, const FolderItem& item, const std::string& path,
              std::vector<std::string>& out)
{
    const FolderNode& node = tree.node(item.index());
    out.push_back(path + " " + std::to_string(node.size()) + " " + std::to_string(node.flags()));
    for (const FolderItem& child : item.children())
        describe(tree, child, path + "/" + std::string(child.nameBytes()), out);
}

struct Walked
{
    std::vector<std::string> events;
    std::vector<std::string> tree;
};

Walked walk(const std::string& root, unsigned threads, bool hardLinksOnce)
{
    ScanOptions options;
    options.threads = threads;
    options.hardLinksOnce = hardLinksOnce;
    RecordingObserver observer;
    const auto tree = scanFolder(root, observer, options);
    Walked walked{std::move(observer.events), {}};
    if (tree)
        describe(*tree, tree->root(), "", walked.tree);
    return walked;
}

} // namespace

class TestParallelWalk : public QObject
{
    Q_OBJECT

private slots:
    void sameAsSequential_data();
    void sameAsSequential();
    void changingTree();
    void stopsWhenAsked();
};

void TestParallelWalk::sameAsSequential_data()
{
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<bool>("hardLinksOnce");
    QTest::newRow("2 threads") << 2u << false;
    QTest::newRow("8 threads") << 8u << false;
    QTest::newRow("8 threads, hard links once") << 8u << true;
    QTest::newRow("default threads (governed)") << 0u << false;
}

void TestParallelWalk::sameAsSequential()
{
    QFETCH(unsigned, threads);
    QFETCH(bool, hardLinksOnce);
    static FixtureTree fixture;
    static const bool built = [] {
        build(fixture);
        return true;
    }();
    QVERIFY(built);
    const Walked sequential = walk(fixture.root(), 1, hardLinksOnce);
    QVERIFY(sequential.tree.size() > std::size_t(kFolders * kFilesPerFolder));
    const Walked parallel = walk(fixture.root(), threads, hardLinksOnce);
    QCOMPARE(parallel.events.size(), sequential.events.size());
    QVERIFY(parallel.events == sequential.events);
    QVERIFY(parallel.tree == sequential.tree);
}

// Files and folders appear and vanish as fast as one thread can make them while walks of
// every thread count run; each walk must end.
void TestParallelWalk::changingTree()
{
    FixtureTree fixture;
    for (int i = 0; i < 20; ++i)
        fixture.folder("d" + std::to_string(i));
    std::atomic<bool> done{false};
    std::thread churn([&] {
        for (unsigned n = 0; !done.load(); ++n) {
            const std::string folder = fixture.path("d" + std::to_string(n % 20) + "/x");
            ::mkdir(folder.c_str(), 0755);
            const std::string file = folder + "/" + std::to_string(n % 7);
            ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0644));
            if (n % 3 != 0)
                continue;
            for (int k = 0; k < 7; ++k)
                ::unlink((folder + "/" + std::to_string(k)).c_str());
            ::rmdir(folder.c_str()); // no fork: other threads run
        }
    });
    QElapsedTimer timer;
    timer.start();
    int walks = 0;
    while (timer.elapsed() < 2000) {
        for (const unsigned threads : {1u, 2u, 8u, 0u}) {
            ScanOptions options;
            options.threads = threads;
            SilentScanObserver observer;
            (void)scanFolder(fixture.root(), observer, options);
            ++walks;
        }
    }
    done = true;
    churn.join();
    QVERIFY(walks >= 3);
}

void TestParallelWalk::stopsWhenAsked()
{
    FixtureTree fixture;
    fixture.chain("", 300, "level", 1);
    std::atomic<bool> stop{false};
    ScanOptions options;
    options.threads = 4;
    // Stops as soon as the walk is well under way.
    class StoppingObserver final : public ScanObserver
    {
    public:
        explicit StoppingObserver(std::atomic<bool>& stop) : m_stop(stop) {}
        void measuringFile(std::string_view, std::string_view) override {}
        void failed(std::string_view) override {}
        void enteringDirectory(std::string_view, std::string_view) override
        {
            if (++m_folders == 100)
                m_stop = true;
        }
        int m_folders = 0;

    private:
        std::atomic<bool>& m_stop;
    };
    options.keepStopped = true;
    StoppingObserver observer(stop);
    const auto tree = scanFolder(fixture.root(), observer, options, &stop);
    QCOMPARE(observer.m_folders, 100);
    // What it found stays, each folder the sum of what it holds.
    QVERIFY(tree);
    std::function<qint64(const FolderItem&)> sum = [&](const FolderItem& item) -> qint64 {
        if (!item.isFolder())
            return item.size();
        qint64 total = 0;
        for (const FolderItem& child : item.children())
            total += sum(child);
        [&] { QCOMPARE(item.size(), total); }();
        return total;
    };
    sum(tree->root());
    QVERIFY(tree->nodeCount() > 1);
}

QTEST_GUILESS_MAIN(TestParallelWalk)
#include "tst_parallelwalk.moc"
