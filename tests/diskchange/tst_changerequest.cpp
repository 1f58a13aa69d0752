// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeRequest.h"
#include "TreeFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

// A request without a window: the worker's own checks, each on the thread it runs on.
class TestChangeRequest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Root folder of the current test as UTF-8 bytes. init() sets it, and targets() and the checks
    // build their paths from it, so it must match what init() put on disk.
    QByteArray m_root;
    std::shared_ptr<const FolderTree> m_tree;

    // A failed QVERIFY returns from this helper only. The caller carries on, but the failure is
    // recorded, and Qt Test skips the test function when init() has failed.
    void writeFile(const QString& path, int bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    // root/{a/{x, y}, b}, on disk and as a result.
    std::vector<ChangeRequest::Target> targets(const QStringList& names)
    {
        // Keeps the order of the names given. A name that is not a direct child of the root leaves
        // `node` at the root's own index, so pass only "a" or "b".
        std::vector<ChangeRequest::Target> list;
        for (const QString& name : names) {
            std::uint32_t node = m_tree->root().index();
            for (const FolderItem& child : m_tree->root().children())
                if (child.name() == name)
                    node = child.index();
            const QByteArray path = m_root + '/' + name.toUtf8();
            ChangeRequest::Target target;
            target.node = node;
            target.shownPath = target.path = path;
            // The facts come from the tree, not the disk, so they describe the state at scan time
            // even if the files change afterwards.
            target.recorded = recordedFacts(*m_tree, node);
            list.push_back(target);
        }
        return list;
    }

private slots:
    // Runs before every data row, so a row that deletes files cannot affect the next one. The
    // sizes 10, 20 and 30 appear both on disk and in the fixture tree and must be changed
    // together.
    void init()
    {
        m_root = m_dir.path().toUtf8() + "/root";
        QDir().mkpath(QFile::decodeName(m_root + "/a"));
        writeFile(QFile::decodeName(m_root + "/a/x"), 10);
        writeFile(QFile::decodeName(m_root + "/a/y"), 20);
        writeFile(QFile::decodeName(m_root + "/b"), 30);
        m_tree = buildFixtureTree(
            folder("root", {folder("a", {file("x", 10), file("y", 20)}), file("b", 30)}));
    }

    // Runs after every row, failed ones included. Only the "root" folder goes; m_dir stays for the
    // next init().
    void cleanup() { QDir(QFile::decodeName(m_root)).removeRecursively(); }

    // The owner moves on from another thread while the worker runs: the deletion stops
    // between entries and says why; with the result current it deletes what was decided.
    void deletionStopsOnceTheResultMovesOn_data()
    {
        QTest::addColumn<bool>("movedOn");
        QTest::newRow("current") << false;
        QTest::newRow("moved on") << true;
    }

    // The request is made for value 7 of the counter. Raising the counter to 8 makes isCurrent()
    // false, and erase() must then leave a/x and b on disk and report `superseded`.
    void deletionStopsOnceTheResultMovesOn()
    {
        QFETCH(bool, movedOn);
        auto counter = std::make_shared<std::atomic<std::uint64_t>>(7);
        ChangeRequest request(ChangeRequest::Kind::Delete, m_tree, 7, counter, targets({"a", "b"}));
        request.reread();
        // Joined at once, so the new value is in place before isCurrent() and erase() look at it
        // and the result does not depend on timing.
        if (movedOn)
            std::thread([counter] { counter->store(8); }).join();
        QCOMPARE(request.isCurrent(), !movedOn);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        auto done = std::make_shared<std::atomic<std::uint64_t>>(0);
        TreeDeletion::Outcome outcome;
        // The lambda writes to `outcome` by reference; joining before the checks is what makes
        // reading it here free of a data race.
        std::thread([&] { outcome = request.erase(request.targets(), stop, done); }).join();
        QCOMPARE(outcome.superseded, movedOn);
        QCOMPARE(QFile::exists(QFile::decodeName(m_root + "/a/x")), movedOn);
        QCOMPARE(QFile::exists(QFile::decodeName(m_root + "/b")), movedOn);
        // Counts the chosen targets a and b, not the entries below them: with x and y included it
        // would be 4.
        QCOMPARE(outcome.removed.size(), movedOn ? std::size_t(0) : std::size_t(2));
    }

    // The counter moves from 1 to 2 after reread() but before trash(), so the callback must not be
    // reached. The skipped target still gets its own outcome and still counts as done, which lets
    // progress reach its total.
    void trashSkipsEverythingOnceTheResultMovesOn()
    {
        auto counter = std::make_shared<std::atomic<std::uint64_t>>(1);
        ChangeRequest request(ChangeRequest::Kind::Trash, m_tree, 1, counter, targets({"b"}));
        request.reread();
        int called = 0;
        std::atomic<bool> stop{false};
        std::atomic<std::uint64_t> done{0};
        counter->store(2);
        const auto outcomes = request.trash(
            request.targets(),
            [&](const QByteArray&) {
                // Counts the call, then reports success. If trash() did call it, both `called` and
                // the Failed result below would differ.
                return ++called, TrashOutcome{TrashOutcome::Result::Done, {}};
            },
            stop, done);
        QCOMPARE(called, 0);
        QCOMPARE(outcomes.size(), std::size_t(1));
        QCOMPARE(outcomes.front().result, TrashOutcome::Result::Failed);
        QCOMPARE(done.load(), 1u);
    }

    // Rows come in near pairs, so a plain prefix or substring match would fail: "/Trashed" begins
    // like "/Trash", and ".Trash-old" begins like ".Trash-1000".
    void trashFoldersAreKnown_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("inTrash");
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        QTest::newRow("home trash item") << home + "/Trash/files/a.txt" << true;
        QTest::newRow("home trash itself") << home + "/Trash" << true;
        QTest::newRow("beside the home trash") << home + "/Trashed/a.txt" << false;
        QTest::newRow("volume trash of a user")
            << QByteArray("/media/d/.Trash-1000/files/x") << true;
        QTest::newRow("shared volume trash") << QByteArray("/media/d/.Trash/1000/files/x") << true;
        // A shared volume trash needs a numeric folder after ".Trash", as in the row above;
        // "notes" is not one.
        QTest::newRow("a folder named .Trash") << QByteArray("/srv/.Trash/notes") << false;
        QTest::newRow(".Trash-name") << QByteArray("/srv/.Trash-old/x") << false;
        QTest::newRow("ordinary") << QByteArray("/home/u/Trash/files") << false;
    }

    void trashFoldersAreKnown()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, inTrash);
        QCOMPARE(isInTrash(path), inTrash);
    }

    // Qt Test calls this before any other slot, wherever it stands in the class, so the data
    // function above already reads the value set here.
    void initTestCase() { qputenv("XDG_DATA_HOME", "/home/u/.local/share"); }
};

QTEST_GUILESS_MAIN(TestChangeRequest)
#include "tst_changerequest.moc"
