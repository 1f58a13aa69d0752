// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChain.h"
#include "FolderScanner.h"
#include "TreeDeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lowers the process's descriptor limit while it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(limit, m_saved.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    Q_DISABLE_COPY_MOVE(DescriptorLimit)

private:
    rlimit m_saved{};
};

} // namespace

// Deletion of trees deeper than any call stack could follow, with few descriptors.
class TestTreeDeletion : public QObject
{
    Q_OBJECT

private slots:
    // A chain as deep as a disk may hold goes whole; one with an entry the scan did not see
    // at its bottom keeps every folder above it and says where; stopped halfway, it keeps
    // every folder and still counts every entry.
    void deletesAChainOfAnyDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("unseenAtBottom");
        QTest::addColumn<int>("stopAfter"); // entries asked about before it stops; 0: never
        QTest::newRow("50,000 deep") << 50000 << false << 0;
        QTest::newRow("unseen file at the bottom") << 300 << true << 0;
        QTest::newRow("stopped halfway") << 300 << false << 150;
    }

    void deletesAChainOfAnyDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, unseenAtBottom);
        QFETCH(int, stopAfter);
        // Memory-backed where there is such a place: a journal makes 50,000 folders slow.
        const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
        QTemporaryDir dir(shm ? QStringLiteral("/dev/shm/tst_treedeletion-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/tst_treedeletion-XXXXXX"));
        QVERIFY(dir.isValid());
        const QByteArray top = dir.path().toUtf8() + "/top";
        QVERIFY(makeFolderChain(top, depth, 100));
        SilentScanObserver observer;
        const auto tree = scanFolder(top.toStdString(), observer);
        QVERIFY(tree);
        std::uint32_t node = 0;
        for (const FolderItem& child : tree->root().children())
            if (child.name() == QStringLiteral("d"))
                node = child.index();
        QVERIFY(node != 0);
        QByteArray bottom = top;
        for (int level = 0; level < depth; ++level)
            bottom += "/d";
        if (unseenAtBottom)
            QVERIFY(QFile(QFile::decodeName(bottom + "/new")).open(QIODevice::WriteOnly));

        auto done = std::make_shared<std::atomic<std::uint64_t>>(0);
        TreeDeletion deletion(tree, std::make_shared<std::atomic<bool>>(false), done);
        int asked = 0;
        if (stopAfter > 0)
            deletion.stopWhen([&] { return ++asked > stopAfter; });
        TreeDeletion::Outcome outcome;
        {
            const DescriptorLimit limit(64);                        // far fewer than the levels
            const PathChain way{top.toStdString(), {{"d", false}}}; // as the Map gives it
            outcome = deletion.run({{node, top + "/d", recordedFacts(*tree, node), way}});
        }

        QCOMPARE(done->load(), TreeDeletion::entriesIn(*tree, node));
        QCOMPARE(outcome.stopped, stopAfter > 0);
        QCOMPARE(outcome.superseded, stopAfter > 0);
        QVERIFY(QFile::exists(QFile::decodeName(top)));
        if (!unseenAtBottom && stopAfter == 0) {
            QCOMPARE(outcome.problems, std::vector<QString>());
            QCOMPARE(outcome.removed, std::vector<std::uint32_t>{node});
            QCOMPARE(outcome.entriesLeft, 0u);
            QVERIFY(!QFile::exists(QFile::decodeName(top + "/d")));
            return;
        }
        for (const std::uint32_t removed : outcome.removed) // files whose folder stays
            QVERIFY(!tree->node(removed).isFolder());
        QVERIFY(QFile::exists(QFile::decodeName(bottom.left(top.size() + 2 * stopAfter))));
        if (unseenAtBottom) {
            QCOMPARE(outcome.entriesLeft, std::uint64_t(depth)); // the folders; no file
            QCOMPARE(outcome.removed.size(), std::size_t(2));
            QCOMPARE(outcome.problems,
                     std::vector<QString>{QFile::decodeName(bottom) +
                                          ": it holds entries the scan did not see"});
            QVERIFY(QFile::exists(QFile::decodeName(bottom + "/new")));
            QVERIFY(!QFile::exists(QFile::decodeName(bottom.left(top.size() + 200) + "/f")));
        } else {
            QVERIFY(outcome.entriesLeft >= std::uint64_t(depth));
            QCOMPARE(outcome.problems, std::vector<QString>());
        }
    }
};

QTEST_GUILESS_MAIN(TestTreeDeletion)
#include "tst_treedeletion.moc"
