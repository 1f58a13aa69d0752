// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapFixture.h"
#include "MapState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Raw bytes all the way: QFile would turn a name that is not UTF-8 into another name.
void writeFile(const QByteArray& path, int bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, QByteArray(bytes, 'x').constData(), std::size_t(bytes)), ssize_t(bytes));
    ::close(fd);
}

} // namespace

// Moving to the trash goes to a trash below a temporary XDG_DATA_HOME (and HOME, so that
// the fixture lies on the home volume and the home trash is the one used).
class TestItemActions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_root;

    QByteArray trashPath(const char* sub) const
    {
        return m_dir.path().toUtf8() + "/data/Trash/" + sub;
    }

    std::shared_ptr<const FolderTree> makeFixture()
    {
        m_root = m_dir.path().toUtf8() + "/root";
        QDir().mkpath(QFile::decodeName(m_root + "/a"));
        writeFile(m_root + "/a/big.bin", 5000);
        writeFile(m_root + "/a/small.txt", 10);
        writeFile(m_root + "/b.txt", 100);
        return buildFixtureTree(
            folder("root", {folder("a", {file("big.bin", 5000), file("small.txt", 10)}),
                            file("b.txt", 100)}));
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8() + "/data");
    }

    void cleanup()
    {
        QFile::setPermissions(m_dir.path() + "/root/a",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void trashMovesAndUpdatesTheResult()
    {
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        MapState& state = map.window->state();
        state.select(nodeAt(*tree, {"a", "big.bin"}));
        map.window->actions().moveToTrash();
        QCOMPARE(map.reports, QStringList());
        QCOMPARE(map.questions, 1);
        QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QVERIFY(QFile::exists(QFile::decodeName(trashPath("files/big.bin"))));
        QFile info(QFile::decodeName(trashPath("info/big.bin.trashinfo")));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("Path="));
        QCOMPARE(state.tree()->root().size(), 110);
        QCOMPARE(state.item(nodeAt(*state.tree(), {"a"})).size(), 10);
        QCOMPARE(state.index().entriesBelow(state.tree()->root().index()), 3u);
        QCOMPARE(map.published.size(), std::size_t(1));
        QCOMPARE(map.published.front().tree, state.tree());
        QVERIFY(!state.selection());
        // The main window's slot is not changed by the map itself: it takes the edit.
        QCOMPARE(map.scans.folder(), tree);
    }

    void declinedTrashChangesNothing()
    {
        MapFixture map;
        map.answer = false;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {"b.txt"}));
        map.window->actions().moveToTrash();
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        QCOMPARE(map.window->state().tree(), tree);
        QVERIFY(map.published.empty());
    }

    void failingTrashChangesNothing_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("no trash can be made") << false;
    }

    void failingTrashChangesNothing()
    {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("root writes into read-only folders");
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(QFile::decodeName(m_root + "/a"),
                                          QFile::ReadOwner | QFile::ExeOwner));
        } else {
            writeFile(m_dir.path().toUtf8() + "/data", 1); // a file where the trash would go
        }
        map.window->state().select(nodeAt(*tree, {"a", "big.bin"}));
        map.window->actions().moveToTrash();
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(
            map.reports.first().startsWith(QStringLiteral("Cannot move “big.bin” to the trash")),
            qPrintable(map.reports.first()));
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QCOMPARE(map.window->state().tree(), tree);
        QCOMPARE(map.window->state().selection(), nodeAt(*tree, {"a", "big.bin"}));
        QVERIFY(map.published.empty());
    }

    void badInputIsExplained_data()
    {
        QTest::addColumn<QByteArray>("situation");
        QTest::addColumn<QString>("why");
        QTest::newRow("vanished") << QByteArray("vanished") << "no longer there";
        QTest::newRow("not UTF-8") << QByteArray("latin1") << "not valid UTF-8";
        QTest::newRow("longer than PATH_MAX") << QByteArray("long") << "PATH_MAX";
        QTest::newRow("now a folder") << QByteArray("kind") << "now a folder";
    }

    void badInputIsExplained()
    {
        QFETCH(QByteArray, situation);
        QFETCH(QString, why);
        MapFixture map;
        auto tree = makeFixture();
        std::uint32_t node = nodeAt(*tree, {"b.txt"});
        if (situation == "vanished") {
            QVERIFY(QFile::remove(QFile::decodeName(m_root + "/b.txt")));
        } else if (situation == "latin1") {
            writeFile(m_root + "/caf\xe9", 3);
            tree = buildFixtureTree(folder("root", {file("caf\xe9", 3)}));
            node = tree->root().child(0).index();
        } else if (situation == "long") {
            FixtureEntry deep = file("end", 1);
            for (int level = 0; level < 20; ++level)
                deep = folder(std::string(250, char('a' + level)), {deep});
            tree = buildFixtureTree(folder("root", {deep}));
            node = tree->root().index();
            while (FolderItem(tree.get(), node).isFolder())
                node = FolderItem(tree.get(), node).child(0).index();
        } else if (situation == "kind") {
            QVERIFY(QFile::remove(QFile::decodeName(m_root + "/b.txt")));
            QVERIFY(QDir().mkdir(QFile::decodeName(m_root + "/b.txt")));
        }
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(node);
        map.window->actions().moveToTrash();
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.last().contains(why), qPrintable(map.reports.last()));
        QCOMPARE(map.window->state().tree(), tree);
        QCOMPARE(map.questions, 0);
        if (situation != "latin1") { // opening needs no text name: the address keeps the bytes
            map.window->actions().open();
            QCOMPARE(map.reports.size(), 2);
            map.window->actions().showInFileManager();
            QCOMPARE(map.reports.size(), 3);
        } else {
            map.window->actions().open();
            QCOMPARE(map.opened.size(), 1);
            QVERIFY(map.opened.first().toEncoded().endsWith("/root/caf%E9"));
        }
        map.window->actions().copyPath(); // always possible
        QVERIFY(map.clipboard);
    }
};

QTEST_MAIN(TestItemActions)
#include "tst_itemactions.moc"
