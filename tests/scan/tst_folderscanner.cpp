// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureTree.h"
#include "FolderPrefetcher.h"
#include "FolderScanner.h"
#include "FolderWalk.h"
#include "RecordingObserver.h"

#include <QDir>
#include <QTest>
#include <climits>
#include <map>

namespace {

// Every test runs once for each thread count of the walk (see main).
unsigned g_threads = 1;

ScanOptions withThreads(ScanOptions options = {})
{
    options.threads = g_threads;
    return options;
}

std::shared_ptr<const FolderTree> scan(std::string_view folder, ScanObserver& observer)
{
    return scanFolder(folder, observer, withThreads());
}

// name -> child, for fixtures whose listing order is the file system's
std::map<std::string, FolderItem> childrenByName(const FolderItem& folder)
{
    std::map<std::string, FolderItem> byName;
    for (const FolderItem& child : folder.children())
        byName.emplace(std::string(child.nameBytes()), child);
    return byName;
}

// The reports a walk must make for `folder` at `path`, derived from the finished tree.
void expectedEvents(const FolderItem& folder, const std::string& path,
                    std::vector<std::string>& events)
{
    for (const FolderItem& child : folder.children()) {
        const std::string childPath = path + "/" + std::string(child.nameBytes());
        events.push_back((child.isFolder() ? "dir " : "file ") + childPath);
        if (child.isFolder())
            expectedEvents(child, childPath, events);
    }
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Counts descriptors now and then while the walk runs deep.
class DescriptorObserver final : public ScanObserver
{
public:
    void measuringFile(std::string_view, std::string_view) override {}
    void failed(std::string_view) override {}
    void enteringDirectory(std::string_view, std::string_view) override
    {
        if (++m_calls % 500 == 0)
            maximum = std::max(maximum, openDescriptors());
    }
    int maximum = 0;

private:
    int m_calls = 0;
};

} // namespace

class TestFolderScanner : public QObject
{
    Q_OBJECT

private slots:
    void basicTree();
    void links();
    void linksInOrdinaryTreesAreEachEntered();
    void linkMazeEnds();
    void hardLinksOnceCountsTheFirstName();
    void raisedStopFlagEndsTheWalk();
    void virtualFileSystemsAreNotEntered();
    void nonUtf8Names();
    void observerReportsInWalkOrder();
    void rootThatCannotBeScanned_data();
    void rootThatCannotBeScanned();
    void excludedPaths();
    void deepChainKeepsDescriptorsBounded();
    void pathsLongerThanPathMax();
    void climbingBackThroughLinkedDeepFolders();
    void wideFolder();
    void twoScansGiveDifferentIds();
    void fileVanishingDuringTheScanIsLeftOut();
    void stoppedWalkKeepsWhatItFound();
};

void TestFolderScanner::basicTree()
{
    FixtureTree fixture;
    fixture.folder("empty");
    fixture.file("zero");
    fixture.file(".hidden", 7);
    fixture.folder("sub");
    fixture.file("sub/a", 100);
    fixture.file("sub/b", 23);
    fixture.folder(".config");
    fixture.file(".config/c", 1000);

    SilentScanObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    const FolderItem root = tree->root();
    QCOMPARE(root.nameBytes(),
             QDir(QString::fromStdString(fixture.root())).dirName().toStdString());
    QCOMPARE(root.size(), 1130);
    QCOMPARE(root.childCount(), 5u);
    auto byName = childrenByName(root);
    QVERIFY(byName["empty"].isFolder());
    QCOMPARE(byName["empty"].childCount(), 0u);
    QCOMPARE(byName["empty"].size(), 0);
    QVERIFY(!byName["zero"].isFolder());
    QCOMPARE(byName["zero"].size(), 0);
    QCOMPARE(byName[".hidden"].size(), 7);
    QCOMPARE(byName["sub"].size(), 123);
    QCOMPARE(byName[".config"].size(), 1000);
}

void TestFolderScanner::links()
{
    FixtureTree fixture;
    fixture.folder("real");
    fixture.file("real/data", 50);
    fixture.link("real", "toFolder");
    fixture.link("real/data", "toFile");
    fixture.link("nowhere-at-all", "dangling");
    fixture.link("..", "real/up");            // loops back to the root
    fixture.link(fixture.root(), "real/top"); // the same, absolute

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    auto byName = childrenByName(tree->root());
    // A link to a folder is entered under its own name; a loop ends after its report.
    QVERIFY(byName["toFolder"].isFolder());
    QCOMPARE(byName["toFolder"].size(), 50);
    QCOMPARE(childrenByName(byName["toFolder"]).count("data"), 1u);
    QCOMPARE(byName["real"].childCount(), 1u);
    const auto& events = observer.events;
    QVERIFY(std::count(events.begin(), events.end(), "dir " + fixture.path("real/up")) == 1);
    QVERIFY(std::count(events.begin(), events.end(), "dir " + fixture.path("toFolder/top")) == 1);
    // A link that is not a folder counts its own length, not its target's.
    QVERIFY(!byName["toFile"].isFolder());
    QCOMPARE(byName["toFile"].size(), std::int64_t(std::string("real/data").size()));
    QCOMPARE(byName["dangling"].size(), std::int64_t(std::string("nowhere-at-all").size()));
    QCOMPARE(tree->root().size(), 50 + 50 + 9 + 14);
    QVERIFY(std::none_of(events.begin(), events.end(),
                         [](const std::string& e) { return e.starts_with("fail"); }));
}

// Ordinary trees with several links to one folder are walked exactly as their paths are.
// Like /usr/share/doc: packages whose doc folder is a link to another package's, with a
// link inside the linked folder to the other one. Like /usr/local/cuda: a link to a folder
// that holds two links to one of its subfolders, from different places.
void TestFolderScanner::linksInOrdinaryTreesAreEachEntered()
{
    FixtureTree fixture;
    fixture.folder("pkg");
    fixture.file("pkg/changelog", 100);
    fixture.folder("base");
    fixture.file("base/copyright", 10);
    fixture.link("../base", "pkg/base");
    for (const char* name : {"pkg-dev", "pkg-doc", "pkg-bin"})
        fixture.link("pkg", name);
    fixture.folder("cuda-13");
    fixture.folder("cuda-13/lib");
    fixture.file("cuda-13/lib/f", 5);
    fixture.link("lib", "cuda-13/lib64");
    fixture.folder("cuda-13/targets");
    fixture.link("../lib", "cuda-13/targets/lib");
    fixture.link("cuda-13", "cuda");

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    auto byName = childrenByName(tree->root());
    QCOMPARE(byName.size(), 7u);
    for (const char* name : {"pkg", "pkg-dev", "pkg-doc", "pkg-bin"}) {
        QCOMPARE(byName[name].size(), 110);
        QCOMPARE(childrenByName(byName[name])["base"].childCount(), 1u);
    }
    for (const char* name : {"cuda-13", "cuda"}) {
        QCOMPARE(byName[name].size(), 15);
        QCOMPARE(childrenByName(childrenByName(byName[name])["targets"])["lib"].size(), 5);
    }
    QCOMPARE(tree->root().size(), 4 * 110 + 10 + 2 * 15);
    // One line per entry of every path, none left out: 7 at the top, 3 below each of the
    // four "pkg"s, 1 below "base", 7 below each of the two "cuda"s.
    std::vector<std::string> expected;
    expectedEvents(tree->root(), fixture.root(), expected);
    QCOMPARE(observer.events.size(), 34u);
    QVERIFY(observer.events == expected);
}

// Each folder links twice to the next one: 2^40 paths through 41 folders.
void TestFolderScanner::linkMazeEnds()
{
    constexpr int kFolders = 41;
    FixtureTree fixture;
    for (int i = 0; i < kFolders; ++i) {
        const std::string name = "L" + std::to_string(i);
        fixture.folder(name);
        fixture.file(name + "/f", 1);
        if (i + 1 < kFolders) {
            const std::string next = "../L" + std::to_string(i + 1);
            fixture.link(next, name + "/a");
            fixture.link(next, name + "/b");
        }
    }
    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    // Both links of a top-level folder are followed. Below each, L(i+1) is visited once
    // and every later folder twice: the links of a second visit have been followed in this
    // linked subtree already, so they are reported and left out. Links times folders, not
    // 2^40 paths. Top level: each folder with f, a, b (the last with f only).
    std::size_t nodes = 1 + 2 * kFolders;
    std::size_t events = kFolders + 3 * (kFolders - 1) + 1;
    for (int i = 0; i + 1 < kFolders; ++i) {
        const std::size_t chain = std::size_t(kFolders - 1 - i); // L(i+1) to the last
        const std::size_t visits = 2 * chain - 1;
        const std::size_t visitsOfLast = chain == 1 ? 1 : 2; // which list f only
        nodes += 2 * 2 * visits;
        events += 2 * (3 * visits - 2 * visitsOfLast);
    }
    QCOMPARE(tree->nodeCount(), nodes);
    QCOMPARE(observer.events.size(), events);
    QCOMPARE(tree->root().size(), std::int64_t(nodes - 1) / 2);
}

void TestFolderScanner::hardLinksOnceCountsTheFirstName()
{
    FixtureTree fixture;
    fixture.file("first", 100);
    QVERIFY(::link(fixture.path("first").c_str(), fixture.path("second").c_str()) == 0);
    ScanOptions options;
    options.hardLinksOnce = true;
    SilentScanObserver observer;
    const auto tree = scanFolder(fixture.root(), observer, withThreads(options));
    QVERIFY(tree);
    QCOMPARE(tree->root().size(), 100);
    int repeated = 0;
    for (const FolderItem& child : tree->root().children()) {
        const FolderNode& node = tree->node(child.index());
        const bool isRepeat = node.flags() & FolderNode::kRepeatedName;
        repeated += isRepeat;
        QCOMPARE(child.size(), isRepeat ? 0 : 100);
        QCOMPARE(tree->ownFigures(node).apparent, 100); // the export still sees its length
        QCOMPARE(tree->hardLink(node)->links, 2u);
    }
    QCOMPARE(repeated, 1);
}

void TestFolderScanner::raisedStopFlagEndsTheWalk()
{
    FixtureTree fixture;
    fixture.file("f", 1);
    const std::atomic<bool> stop{true};
    RecordingObserver observer;
    ScanOptions options = withThreads();
    options.keepStopped = true;
    const auto tree = scanFolder(fixture.root(), observer, options, &stop);
    QVERIFY(tree); // what it found before the first entry: the folder itself
    QVERIFY(tree->stopped());
    QCOMPARE(tree->root().childCount(), 0u);
    QVERIFY(observer.events.empty());
}

void TestFolderScanner::virtualFileSystemsAreNotEntered()
{
    FixtureTree fixture;
    fixture.link("/proc", "proc");
    fixture.link("/sys", "sys");
    fixture.file("kept", 5);

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    QCOMPARE(tree->root().childCount(), 1u);
    QCOMPARE(tree->root().size(), 5);
    QCOMPARE(observer.events.size(), 3u); // both folders reported, neither entered

    RecordingObserver direct;
    QVERIFY(!scan("/proc", direct));
    QVERIFY(direct.events.empty());
}

void TestFolderScanner::nonUtf8Names()
{
    FixtureTree fixture;
    const std::string latin1 = "caf\xe9";
    const std::string control = "tab\tand\x01";
    fixture.folder(latin1);
    fixture.file(latin1 + "/" + control, 3);

    SilentScanObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    const FolderItem folder = tree->root().child(0);
    QCOMPARE(folder.nameBytes(), latin1);
    QCOMPARE(folder.child(0).nameBytes(), control);
    QCOMPARE(folder.size(), 3);
    QVERIFY(folder.name().startsWith(QStringLiteral("caf"))); // shown lossily, never empty
}

void TestFolderScanner::observerReportsInWalkOrder()
{
    FixtureTree fixture;
    fixture.folder("a");
    fixture.folder("a/b");
    fixture.file("a/b/deep", 1);
    fixture.file("a/one", 2);
    fixture.file("two", 3);
    fixture.folder("c");

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    std::vector<std::string> expected;
    expectedEvents(tree->root(), fixture.root(), expected);
    QCOMPARE(observer.events, expected);
    QVERIFY(observer.nameIsSuffix);
}

void TestFolderScanner::rootThatCannotBeScanned_data()
{
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("missing") << QByteArray("missing") << QByteArray("No such file or directory");
    QTest::newRow("a file") << QByteArray("file") << QByteArray("Not a directory");
}

void TestFolderScanner::rootThatCannotBeScanned()
{
    QFETCH(QByteArray, relative);
    QFETCH(QByteArray, error);
    FixtureTree fixture;
    fixture.file("file", 4);
    const std::string path = fixture.path(relative.toStdString());

    RecordingObserver observer;
    QVERIFY(!scan(path, observer));
    const std::vector<std::string> expected{"fail Error getting folder contents: " + path + ": " +
                                            error.toStdString()};
    QCOMPARE(observer.events, expected);
}

void TestFolderScanner::excludedPaths()
{
    RecordingObserver observer;
    QVERIFY(!scan("/Volumes", observer));
    QVERIFY(!scan("/System/Volumes/Data/", observer));
    QVERIFY(observer.events.empty());

    // Met inside the tree, an excluded folder is reported, then left out without a line.
    FixtureTree fixture;
    fixture.folder("skip");
    fixture.file("skip/big", 1000);
    fixture.file("kept", 1);
    const std::string skipped = fixture.path("skip");
    const std::string_view excluded[] = {skipped};
    RecordingObserver walkObserver;
    FolderWalk walk(walkObserver, excluded, withThreads());
    const auto tree = walk.run(fixture.root());
    QVERIFY(tree);
    QCOMPARE(tree->root().childCount(), 1u);
    QCOMPARE(tree->root().size(), 1);
    QVERIFY(std::count(walkObserver.events.begin(), walkObserver.events.end(), "dir " + skipped) ==
            1);
    QCOMPARE(walkObserver.events.size(), 2u);
}

void TestFolderScanner::deepChainKeepsDescriptorsBounded()
{
    constexpr int kLevels = 10000;
    FixtureTree fixture;
    fixture.chain("", kLevels, "d", 2);

    const int before = openDescriptors();
    DescriptorObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    QCOMPARE(tree->root().size(), 2 * kLevels);
    QCOMPARE(tree->nodeCount(), std::size_t(2 * kLevels + 1));
    // The walk's own descent path, and in a parallel walk the folders listed ahead, those
    // kept open for opening their subfolders, and one per worker.
    const int ahead = g_threads > 1 ? int(2 * FolderPrefetcher::kReadyDescriptors +
                                          FolderPrefetcher::kOpenBases + g_threads) +
                                          1
                                    : 0;
    QVERIFY2(observer.maximum <= before + int(FolderWalk::kOpenFolders) + ahead + 4,
             qPrintable(QString::number(observer.maximum)));
    QCOMPARE(openDescriptors(), before);
    // Each level holds its file and the next level, in either order.
    FolderItem item = tree->root();
    int depth = 0;
    for (bool descended = true; descended;) {
        descended = false;
        for (const FolderItem& child : item.children()) {
            if (child.isFolder()) {
                item = child;
                ++depth;
                descended = true;
                break;
            }
        }
    }
    QCOMPARE(depth, kLevels);
}

void TestFolderScanner::pathsLongerThanPathMax()
{
    FixtureTree fixture;
    const std::string name(200, 'n');
    fixture.chain("", 40, name, 1); // about 8,000 bytes of path

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    QCOMPARE(tree->root().size(), 40);
    std::size_t longest = 0;
    for (const std::string& event : observer.events) {
        QVERIFY2(!event.starts_with("fail"), event.c_str());
        longest = std::max(longest, event.size());
    }
    QVERIFY(longest > PATH_MAX);
}

// Below a link, ".." leads to the link target's parent, so closed ancestors must be found
// again by name.
void TestFolderScanner::climbingBackThroughLinkedDeepFolders()
{
    constexpr int kDeep = int(FolderWalk::kOpenFolders) * 2;
    FixtureTree fixture;
    fixture.folder("inner");
    fixture.chain("inner", 3, "a", 1);
    fixture.folder("target");
    fixture.chain("target", kDeep, "t", 1);
    fixture.link(fixture.path("target/t"), "inner/a/a/a/link");
    fixture.file("inner/a/a/after", 10);
    fixture.file("inner/after", 100);

    RecordingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    for (const std::string& event : observer.events)
        QVERIFY2(!event.starts_with("fail"), event.c_str());
    QCOMPARE(tree->root().size(), 3 + 10 + 100 + 2 * kDeep);
}

void TestFolderScanner::wideFolder()
{
    constexpr int kEntries = 100000;
    FixtureTree fixture;
    const int fd = ::open(fixture.root().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < kEntries; ++i) {
        const int file =
            ::openat(fd, ("entry-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        QVERIFY(::ftruncate(file, i % 7) == 0);
        ::close(file);
    }
    ::close(fd);

    SilentScanObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    QCOMPARE(tree->root().childCount(), std::uint32_t(kEntries));
    std::int64_t expected = 0;
    for (int i = 0; i < kEntries; ++i)
        expected += i % 7;
    QCOMPARE(tree->root().size(), expected);
}

void TestFolderScanner::twoScansGiveDifferentIds()
{
    FixtureTree fixture;
    fixture.folder("x");
    fixture.file("x/y", 9);
    fixture.file("z", 1);

    SilentScanObserver observer;
    const auto first = scan(fixture.root(), observer);
    const auto second = scan(fixture.root(), observer);
    QVERIFY(first && second);
    QCOMPARE(first->nodeCount(), second->nodeCount());
    for (std::uint32_t i = 0; i < first->nodeCount(); ++i) {
        QCOMPARE(first->name(first->node(i)), second->name(second->node(i)));
        QCOMPARE(first->node(i).size(), second->node(i).size());
        QVERIFY(first->idOf(i) != second->idOf(i));
    }
}

// Deletes a file just before the walk reads its size, as a busy temporary folder does.
class VanishingObserver final : public RecordingObserver
{
public:
    void measuringFile(std::string_view path, std::string_view name) override
    {
        RecordingObserver::measuringFile(path, name);
        if (name == "vanishing")
            ::unlink(std::string(path).c_str());
    }
};

void TestFolderScanner::fileVanishingDuringTheScanIsLeftOut()
{
    FixtureTree fixture;
    fixture.folder("tmp");
    fixture.file("tmp/kept", 40);
    fixture.file("tmp/vanishing", 2);
    fixture.file("other", 2);

    VanishingObserver observer;
    const auto tree = scan(fixture.root(), observer);
    QVERIFY(tree);
    auto byName = childrenByName(tree->root());
    QVERIFY(byName.count("tmp"));
    // Workers of a parallel walk may have measured it before it went; then it still counts.
    const std::int64_t vanished = byName["tmp"].childCount() == 2 && g_threads > 1 ? 2 : 0;
    QCOMPARE(byName["tmp"].childCount(), vanished ? 2u : 1u);
    QCOMPARE(byName["tmp"].size(), 40 + vanished);
    QCOMPARE(tree->root().size(), 42 + vanished);
    for (const std::string& event : observer.events)
        QVERIFY2(!event.starts_with("fail"), event.c_str());
}

// Raises the stop flag as the walk enters a folder named "a".
class StoppingObserver final : public RecordingObserver
{
public:
    std::atomic<bool> stop{false};
    void enteringDirectory(std::string_view path, std::string_view name) override
    {
        RecordingObserver::enteringDirectory(path, name);
        if (name == "a")
            stop = true;
    }
};

void TestFolderScanner::stoppedWalkKeepsWhatItFound()
{
    FixtureTree fixture;
    fixture.folder("a");
    fixture.folder("a/b");
    fixture.file("a/b/last", 5);
    for (int i = 0; i < 20; ++i)
        fixture.file("a/f" + std::to_string(i), 1);
    for (int i = 0; i < 20; ++i)
        fixture.file("g" + std::to_string(i), 1);
    ScanOptions options = withThreads();
    options.keepStopped = true;
    StoppingObserver observer;
    const auto tree = scanFolder(fixture.root(), observer, options, &observer.stop);
    QVERIFY(tree);
    QVERIFY(tree->stopped());
    // What it had counted is there, adding up; the folders it was in are closed.
    const FolderItem root = tree->root();
    std::int64_t sum = 0;
    for (const FolderItem& child : root.children())
        sum += child.size();
    QCOMPARE(root.size(), sum);
    QVERIFY(childrenByName(root).count("a"));
    QCOMPARE(childrenByName(root)["a"].childCount(), 0u); // entered, not listed into
    QVERIFY(tree->nodeCount() <= 23);

    // Without keepStopped, a stopped walk has no result.
    StoppingObserver again;
    QVERIFY(!scanFolder(fixture.root(), again, withThreads(), &again.stop));
    // And a finished walk is not stopped.
    QVERIFY(!scan(fixture.root(), again)->stopped());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestFolderScanner test;
    int failures = 0;
    for (const unsigned threads : {1u, 2u, 8u}) {
        g_threads = threads;
        std::printf("walk threads: %u\n", threads);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}
#include "tst_folderscanner.moc"
