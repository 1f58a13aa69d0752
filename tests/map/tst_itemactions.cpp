// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildTestRun.h"
#include "FolderScanner.h"
#include "MapFixture.h"
#include "MapState.h"
#include "TreeDeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <semaphore>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Raw bytes all the way: QFile would turn a name that is not UTF-8 into another name.
void writeFile(const QByteArray& path, int bytes)
{
    // O_TRUNC makes a second call for the same path replace the old content, which the tests rely
    // on when they build the fixture twice or rewrite b.txt with another size. The QVERIFY here
    // returns from this helper alone: the failure is recorded, but the calling test runs on to its
    // next line.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    // The full count must be written in one go, since the tests compare exact sizes and a short
    // write would look like a changed file. QCOMPARE wants both sides of one type, hence the
    // ssize_t cast.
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
    // Qt Test runs all the test functions on one object, so this directory is shared by them and
    // cleanup() has to bring it back to empty after each one.
    QTemporaryDir m_dir;
    // Set by makeFixture() and empty until its first call, so a test that builds paths from it
    // must call makeFixture() first, even when it then shows a tree of its own.
    QByteArray m_root;

    // Has to agree with the XDG_DATA_HOME that init() sets: the home trash is the folder "Trash"
    // below it, with the items in "files" and their records in "info".
    QByteArray trashPath(const char* sub) const
    {
        return m_dir.path().toUtf8() + "/data/Trash/" + sub;
    }

    // Writes the files and builds the matching tree by hand, without a scan. Names and sizes must
    // stay equal on both sides, because the actions compare the disk with the tree before they
    // act. The sums used further down come from here: a is 5000 + 10 = 5010, and root is 5010 +
    // 100 = 5110. A second call rewrites the same files and returns a new tree object.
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

    // Something that replaces or edits the shown result while a request is on its way: a
    // refresh of "a" finishing (with a file the scan never saw), a new scan, the result
    // cleared, a live change (b.txt gone). Returns the result it leaves.
    std::shared_ptr<const FolderTree> changeTheResult(MapFixture& map, const QString& event)
    {
        // The result is edited through the store and not on the window, so the window has to learn
        // of it the same way as in the program. Node numbers belong to one tree, so they are
        // looked up in the tree held at this moment and not handed in by the caller.
        ResultStore& results = map.scans.results();
        const auto current = results.tree();
        if (event == "refresh") {
            const auto fresh = buildFixtureTree(folder(
                "a", {file("big.bin", 5000), file("small.txt", 10), file("new-unseen.dat", 7)}));
            // The chain names the folders from the root down to "a" whose totals the splice has to
            // correct. It comes from the window's index, which must therefore still describe the
            // same tree as the store.
            const std::uint32_t a = nodeAt(*current, {"a"});
            results.applySplice(
                *spliceSubtree(*current, map.window->state().index().chainTo(a), *fresh));
        } else if (event == "new scan") {
            // The new tree has the same names and sizes as the old one but is another object. A
            // request that compared contents would carry on here; one bound to the result itself
            // must stop.
            map.show(makeFixture(), QFile::decodeName(m_root));
        } else if (event == "cleared") {
            results.clear();
        } else {
            // Takes b.txt out of the result only. The file stays on the disk, so a test can still
            // check afterwards that the request left it alone.
            const std::uint32_t b = nodeAt(*current, {"b.txt"});
            results.applyRemoval(*removeEntry(*current, map.window->state().index().chainTo(b)));
        }
        return results.tree();
    }

private slots:
    void init()
    {
        // init() runs before each test function and each data row. Without a valid directory the
        // paths below would point outside the scratch area, so nothing may run then.
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        // GLib keeps the data directory it read first for the life of the process. That does no
        // harm here, because the path of m_dir is the same for each test.
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8() + "/data");
    }

    void cleanup()
    {
        // Some tests take the write permission from "a", and a normal user could then not remove
        // what is in it. Where "a" does not exist the call just fails, and the result is not
        // looked at.
        QFile::setPermissions(m_dir.path() + "/root/a",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The trash goes too. A big.bin left in it would make the next one get another name there,
        // and the test would look for "files/big.bin" in vain. The directory itself is removed as
        // well, so it is made again under the same path for the next test.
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
        // True says that the action came to its end, not that something moved: the tests for a
        // declined and a failed move get true as well. What happened must be read from the
        // reports, the disk and the tree.
        QVERIFY(map.trash());
        QCOMPARE(map.reports, QStringList());
        QCOMPARE(map.questions, 1);
        QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QVERIFY(QFile::exists(QFile::decodeName(trashPath("files/big.bin"))));
        // The record beside the trashed file is what makes restoring possible, and its "Path="
        // line holds the place the file came from.
        QFile info(QFile::decodeName(trashPath("info/big.bin.trashinfo")));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("Path="));
        // 5110 less the 5000 of big.bin leaves 110 for the root and 10 for "a". Three entries
        // remain below the root: a, small.txt and b.txt.
        QCOMPARE(state.tree()->root().size(), 110);
        // The edit made a new tree, so the node of "a" is looked up again; a number taken from the
        // old tree may name another item in this one.
        QCOMPARE(state.item(nodeAt(*state.tree(), {"a"})).size(), 10);
        QCOMPARE(state.index().entriesBelow(state.tree()->root().index()), 3u);
        QCOMPARE(map.published.size(), std::size_t(1));
        QCOMPARE(map.published.front().tree, state.tree());
        // The selected item is gone from the tree, so the selection must be dropped and not slide
        // on to whichever item now has its number.
        QVERIFY(!state.selection());
        // One owner, one edit: the main window's result is the edited one too.
        QCOMPARE(map.scans.folder(), state.tree());
    }

    void declinedTrashChangesNothing()
    {
        MapFixture map;
        // Set before trash() is called, because the question is put and answered while that call
        // runs.
        map.answer = false;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {"b.txt"}));
        QVERIFY(map.trash());
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        // Compares the pointers: a declined request must leave the very same tree in place, not an
        // equal copy of it.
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
        // The permission bits do not hold root back, so the move would succeed and the row would
        // test nothing.
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("root writes into read-only folders");
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        if (readOnlyFolder) {
            // Moving a file out needs write permission on its folder, not on the file. Reading and
            // entering stay allowed, so the re-read before the move still finds big.bin unchanged
            // and the failure comes from the move itself.
            QVERIFY(QFile::setPermissions(QFile::decodeName(m_root + "/a"),
                                          QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // With a plain file named "data", no folder can be made below it, so neither "Trash"
            // nor its subfolders can come into being.
            writeFile(m_dir.path().toUtf8() + "/data", 1); // a file where the trash would go
        }
        map.window->state().select(nodeAt(*tree, {"a", "big.bin"}));
        QVERIFY(map.trash());
        QCOMPARE(map.reports.size(), 1);
        // Just the beginning is compared, because the rest gives the reason, which differs between
        // the two rows.
        QVERIFY2(
            map.reports.first().startsWith(QStringLiteral("Cannot move “big.bin” to the trash")),
            qPrintable(map.reports.first()));
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QCOMPARE(map.window->state().tree(), tree);
        // After a failure the item is still there and still selected, so the user can try again or
        // choose another action for it.
        QCOMPARE(map.window->state().selection(), nodeAt(*tree, {"a", "big.bin"}));
        QVERIFY(map.published.empty());
    }

    void badInputIsExplained_data()
    {
        QTest::addColumn<QByteArray>("situation");
        QTest::addColumn<QString>("why");
        QTest::newRow("vanished") << QByteArray("vanished") << "no longer there";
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
            // Removed after the tree was built, so the result still lists b.txt while the disk no
            // longer has it.
            QVERIFY(QFile::remove(QFile::decodeName(m_root + "/b.txt")));
        } else if (situation == "long") {
            // Twenty folders with names of 250 characters give 20 × 251 = 5020 bytes with the
            // separators, above the 4096 of PATH_MAX on Linux, while each single name stays below
            // the limit of 255. The folders are in the tree alone, since such a path could not be
            // created with one call. The loop wraps from the inside out, so the "a" name is the
            // innermost folder.
            FixtureEntry deep = file("end", 1);
            for (int level = 0; level < 20; ++level)
                deep = folder(std::string(250, char('a' + level)), {deep});
            tree = buildFixtureTree(folder("root", {deep}));
            // Each folder here has one child, so following the first child ends at the file "end",
            // the item with the longest path.
            node = tree->root().index();
            while (FolderItem(tree.get(), node).isFolder())
                node = FolderItem(tree.get(), node).child(0).index();
        } else if (situation == "kind") {
            QVERIFY(QFile::remove(QFile::decodeName(m_root + "/b.txt")));
            QVERIFY(QDir().mkdir(QFile::decodeName(m_root + "/b.txt")));
        }
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(node);
        QVERIFY(map.trash());
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.last().contains(why), qPrintable(map.reports.last()));
        QCOMPARE(map.window->state().tree(), tree);
        // Bad input is found before the user is asked, so nobody confirms an action that cannot be
        // carried out.
        QCOMPARE(map.questions, 0);
        map.window->actions().open();
        // The reports add up over the three actions: one from the trash, a second from opening and
        // a third from the file manager. Each action must explain itself once, not stay silent
        // because an earlier one spoke.
        QCOMPARE(map.reports.size(), 2);
        map.window->actions().showInFileManager();
        QCOMPARE(map.reports.size(), 3);
        map.window->actions().copyPath(); // always possible
        QVERIFY(map.clipboard);
    }
    // Show in File Manager waits for the file manager without holding the window: an answer
    // however late is no failure; only no answer is reported, and not once the window that
    // asked has gone.
    void showInFileManagerReportsOnlyNoAnswer_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("windowGoneFirst");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("answered late") << true << false << QStringList();
        QTest::newRow("no answer") << false << false
                                   << QStringList{"Cannot show “big.bin” in the file manager\n"
                                                  "No file manager answered."};
        QTest::newRow("no answer once the window has gone") << false << true << QStringList();
    }
    void showInFileManagerReportsOnlyNoAnswer()
    {
        QFETCH(bool, shown);
        QFETCH(bool, windowGoneFirst);
        QFETCH(QStringList, reports);
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {"a", "big.bin"}));
        map.window->actions().showInFileManager();
        // The request has already gone out when the call returns, but its answer is kept in the
        // fixture until the test gives it, which is how a slow file manager is played.
        QCOMPARE(map.shown.size(), 1);
        QCOMPARE(map.shown.first().toLocalFile(), QFile::decodeName(m_root + "/a/big.bin"));
        // No window system here keeps a user time to hand on.
        QCOMPARE(map.showTokens, QStringList{QString()});
        QTest::qWait(100); // the answer is awaited, and nothing is said meanwhile
        QCOMPARE(map.reports, QStringList());
        // The answer is kept by the fixture and outlives the window. Calling it afterwards must
        // not touch the destroyed window, and must not report on its behalf.
        if (windowGoneFirst)
            map.window.reset();
        map.showAnswers.front()(shown);
        QCOMPARE(map.reports, reports);
    }

    // GIO takes any name and escapes it in the info file, so it can be restored; opening
    // needs no text name either, the address keeps the bytes.
    void anyNameGoesToTheTrash_data()
    {
        // The bytes as they are in the name and as they must appear in an address: the byte 0xE9
        // becomes %E9 and the line feed 0x0A becomes %0A. Neither may be changed into a
        // replacement character on the way.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9") << QByteArray("caf%E9");
        QTest::newRow("a line feed") << QByteArray("two\nlines") << QByteArray("two%0Alines");
    }
    void anyNameGoesToTheTrash()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, escaped);
        MapFixture map;
        // Called for the folders and for m_root; its tree is not used. The tree shown below holds
        // just the oddly named file, so the root must have no child once that is trashed.
        makeFixture();
        writeFile(m_root + "/" + name, 3);
        const auto tree = buildFixtureTree(folder("root", {file(name.toStdString(), 3)}));
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(tree->root().child(0).index());
        map.window->actions().open();
        QCOMPARE(map.opened.size(), 1);
        // toEncoded() gives the address as bytes, so the comparison does not pass through text,
        // where a name that is not UTF-8 could not be told from a damaged one.
        QVERIFY(map.opened.first().toEncoded().endsWith("/root/" + escaped));
        QVERIFY(map.trash());
        QCOMPARE(map.reports, QStringList());
        QCOMPARE(map.window->state().tree()->root().childCount(), 0u);
        // Raw bytes: the info file's own name need not be UTF-8.
        const QByteArray info = trashPath("info/") + name + ".trashinfo";
        const int fd = ::open(info.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        char text[4096] = {};
        // One byte less than the buffer is read, so the zero from the initialiser stays at the end
        // and the text can be used as a C string.
        QVERIFY(::read(fd, text, sizeof text - 1) > 0);
        ::close(fd);
        // The line feed at the end is part of the check: the escaped name must finish its line.
        // For "two\nlines" this shows that the name did not break the Path entry in two.
        QVERIFY2(QByteArray(text).contains("/root/" + escaped + "\n"), text);
    }

    // What changed since the scan is read again off the GUI thread and shown: other figures
    // ask again with both values, another kind refuses without asking.
    void changedItemIsShownBeforeActing_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("asks");
        QTest::newRow("trash, grown") << false << QByteArray("grown") << true;
        QTest::newRow("delete, grown") << true << QByteArray("grown") << true;
        QTest::newRow("trash, now a folder") << false << QByteArray("folder") << false;
        QTest::newRow("delete, now a link") << true << QByteArray("link") << false;
    }
    void changedItemIsShownBeforeActing()
    {
        QFETCH(bool, remove);
        QFETCH(QByteArray, change);
        QFETCH(bool, asks);
        MapFixture map;
        // The question is declined, so that b.txt is still there in the rows that ask, and one
        // check at the end serves all four rows.
        map.answer = false;
        const auto tree = makeFixture();
        const QByteArray path = m_root + "/b.txt";
        // The old entry must go first, as mkdir and symlink both fail on a name that exists. The
        // tree made before keeps the recorded file of 100 bytes.
        QVERIFY(::unlink(path.constData()) == 0);
        if (change == "grown")
            writeFile(path, 5'000'000);
        else if (change == "folder")
            QVERIFY(::mkdir(path.constData(), 0755) == 0);
        else
            QVERIFY(::symlink("a", path.constData()) == 0);
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {"b.txt"}));
        QVERIFY(remove ? map.erase() : map.trash());
        // Changed figures can still be confirmed, since it is the same kind of item. A file that
        // became a folder or a link is refused, because what the user chose no longer exists under
        // that name.
        QCOMPARE(map.questions, asks ? 1 : 0);
        if (asks) {
            QVERIFY2(map.question.startsWith("Changed since the scan."), qPrintable(map.question));
            QVERIFY2(map.detail.contains("“b.txt”: the scan saw size 100 B, now it is 5.00 MB "
                                         "(5,000,000 B)."),
                     qPrintable(map.detail));
        } else {
            QCOMPARE(map.reports.size(), 1);
            QVERIFY2(map.reports.first().contains("has changed since the scan: it was a file"),
                     qPrintable(map.reports.first()));
        }
        // exists() looks at what a link leads to, so isSymLink() is asked too; together they tell
        // that something still has this name, whatever its kind.
        QVERIFY(QFileInfo(QFile::decodeName(path)).exists() ||
                QFileInfo(QFile::decodeName(path)).isSymLink());
        QCOMPARE(map.window->state().tree(), tree);
    }

    // An opened scan file's items: trash and delete need its root here and every item as
    // the file recorded it; the actions are off with the reason as their tooltip.
    void scanFileItemsActOnlyOnThisMachinesMatch_data()
    {
        QTest::addColumn<QString>("root"); // "here": the fixture's root
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<QString>("why"); // empty: trashed
        QTest::newRow("root elsewhere") << "/srv/nowhere" << 100LL << "not on this machine";
        QTest::newRow("relative root") << "." << 100LL << "no path on this machine";
        // Here the root is on this machine and the file is there, but it has 100 bytes and not the
        // recorded 50,000,000,000. The root's check cannot see this, so the action stays enabled
        // and the item is refused when it is used.
        QTest::newRow("other size recorded")
            << "here" << 50'000'000'000LL << "not what the scan file recorded";
        QTest::newRow("as recorded") << "here" << 100LL << "";
    }
    void scanFileItemsActOnlyOnThisMachinesMatch()
    {
        QFETCH(QString, root);
        QFETCH(qint64, recorded);
        QFETCH(QString, why);
        MapFixture map;
        makeFixture();
        const auto tree = buildFixtureTree(folder("root", {file("b.txt", recorded)}));
        map.show(tree, root == "here" ? QFile::decodeName(m_root) : root,
                 ScanController::Origin::ScanFile);
        ItemActions& actions = map.window->actions();
        // The check of the root ends some time after show(). Until then the reason begins with
        // "Checking", and reading the state of the action too early would find it blocked in the
        // good row as well.
        QTRY_VERIFY(!actions.changesBlocked() || !actions.changesBlocked()->startsWith("Checking"));
        map.window->state().select(tree->root().child(0).index());
        QAction* trash = nullptr;
        for (QAction* action : map.window->findChildren<QAction*>())
            if (action->text() == "Move to Trash")
                trash = action;
        QVERIFY(trash);
        // The word "machine" is in the two reasons that concern the root, and they switch the
        // action off beforehand. The reason for a differing item has no such word, and the empty
        // one means success.
        const bool blocked = why.contains("machine");
        QCOMPARE(trash->isEnabled(), !blocked);
        if (blocked)
            QVERIFY2(trash->toolTip().contains(why), qPrintable(trash->toolTip()));
        // Asked for even where the menu action is off: the request itself must refuse too and give
        // the same reason, so disabling the action is not the sole guard.
        QVERIFY(map.trash());
        if (why.isEmpty()) {
            QCOMPARE(map.reports, QStringList());
            QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/b.txt")));
            // An edit of the opened file's result is no new result: nothing to check again.
            QVERIFY(!actions.changesBlocked());
        } else {
            QCOMPARE(map.reports.size(), 1);
            QVERIFY2(map.reports.first().contains(why), qPrintable(map.reports.first()));
            QCOMPARE(map.questions, 0);
            QVERIFY(QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        }
    }

    // Delete Permanently: one question naming the count and what it frees; exactly what was
    // deleted leaves the result, in one edit; a link is deleted, never followed; what the
    // scan did not see keeps its folder, and the report says what stayed.
    void deletePermanentlyRemovesWhatTheScanSaw_data()
    {
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QString>("question");
        // What is left of the root's 5110: without b.txt 5010, without big.bin and b.txt 10,
        // without "a" 100. The link adds nothing to these sums.
        QTest::addColumn<qint64>("rootSize");
        QTest::addColumn<QString>("report"); // empty: none
        QTest::newRow("a file") << QStringList{"b.txt"}
                                << "Delete “b.txt” permanently? This frees 100 B and cannot be "
                                   "undone."
                                << 5010LL << "";
        QTest::newRow("two at once") << QStringList{"a/big.bin", "b.txt"}
                                     << "Delete 2 items permanently? This frees 5.10 KB and "
                                        "cannot be undone."
                                     << 10LL << "";
        QTest::newRow("a folder with a link out") << QStringList{"a"}
                                                  << "Delete “a” permanently? This frees 5.01 KB "
                                                     "and cannot be undone."
                                                  << 100LL << "";
        QTest::newRow("a folder with a file added since")
            << QStringList{"a", "new"}
            << "Delete “a” permanently? This frees 5.01 KB and cannot be undone." << 100LL
            << "holds entries the scan did not see";
    }
    void deletePermanentlyRemovesWhatTheScanSaw()
    {
        QFETCH(QStringList, targets);
        QFETCH(QString, question);
        QFETCH(qint64, rootSize);
        QFETCH(QString, report);
        MapFixture map;
        makeFixture();
        // The link lies in root/a, so "../../outside" goes up past a and root and ends in this
        // folder. If the deletion followed it, the file "keep" would be lost.
        QVERIFY(::mkdir((m_dir.path().toUtf8() + "/outside").constData(), 0755) == 0);
        writeFile(m_dir.path().toUtf8() + "/outside/keep", 7);
        QVERIFY(::symlink("../../outside", (m_root + "/a/out").constData()) == 0);
        // "new" in the targets is a flag for the test and not an item. It is taken out before the
        // nodes are looked up, and the number removed tells whether the extra file is wanted.
        const bool added = targets.removeAll("new") > 0;
        if (added)
            writeFile(m_root + "/a/new", 1);
        const auto tree = buildFixtureTree(folder(
            "root", {folder("a", {file("big.bin", 5000), file("small.txt", 10), link("out")}),
                     file("b.txt", 100)}));
        map.show(tree, QFile::decodeName(m_root));
        std::vector<std::uint32_t> nodes;
        for (const QString& target : targets)
            nodes.push_back(nodeAt(*tree, target.split(u'/')));
        // The nodes are handed over directly, with no selection made, so the request must work
        // from its argument.
        QVERIFY(map.finish([&] { map.window->actions().deletePermanently(nodes); }));
        QCOMPARE(map.questions, 1);
        QCOMPARE(map.question, question);
        QCOMPARE(map.window->state().tree()->root().size(), rootSize);
        QCOMPARE(map.published.size(), std::size_t(1));
        QVERIFY(QFile::exists(m_dir.path() + "/outside/keep"));
        // With the unseen file inside, the folder cannot be removed, though its recorded contents
        // go. That is why one recorded entry is reported as not deleted, "a" itself, and why its
        // size in the result is then 0.
        const bool folderGoes = targets.contains("a") && !added;
        QCOMPARE(QFile::exists(QFile::decodeName(m_root + "/a")), !folderGoes);
        if (report.isEmpty()) {
            QCOMPARE(map.reports, QStringList());
        } else {
            QCOMPARE(map.reports.size(), 1);
            QVERIFY2(map.reports.first().contains(report), qPrintable(map.reports.first()));
            QVERIFY2(map.reports.first().contains("Not deleted: 1 recorded entries"),
                     qPrintable(map.reports.first()));
            QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a/new")));
            QCOMPARE(map.window->state().item(nodeAt(*map.window->state().tree(), {"a"})).size(),
                     0);
        }
    }

    // A part-way failure as a normal user: a folder that cannot be written keeps what is in
    // it, the rest goes, and the report says what was deleted and what was not.
    void deleteThatFailsPartWaySaysWhatStayed()
    {
        // Comes before the fixture is made: root could delete from a folder without write
        // permission, and the part-way failure would not happen.
        RUN_AS_UNPRIVILEGED_CHILD();
        MapFixture map;
        const auto tree = makeFixture();
        QVERIFY(QFile::setPermissions(QFile::decodeName(m_root + "/a"),
                                      QFile::ReadOwner | QFile::ExeOwner));
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(tree->root().index());
        // The root is what is selected, while these two are what is to be deleted. If the
        // selection won over the argument, the counts below would come out differently.
        const std::vector<std::uint32_t> nodes{nodeAt(*tree, {"a"}), nodeAt(*tree, {"b.txt"})};
        QVERIFY(map.finish([&] { map.window->actions().deletePermanently(nodes); }));
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.first().contains("Permission denied"),
                 qPrintable(map.reports.first()));
        // b.txt is the one entry deleted, with its 100 bytes. The folder "a" and its two files
        // make up the three that stay, and the root keeps 5110 - 100 = 5010.
        QVERIFY2(map.reports.first().contains("Deleted: 1 entries (100 B)"),
                 qPrintable(map.reports.first()));
        QVERIFY2(map.reports.first().contains("Not deleted: 3 recorded entries"),
                 qPrintable(map.reports.first()));
        QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QCOMPARE(map.window->state().tree()->root().size(), 5010);
    }

    // Where no trash can take an item, the next action is offered: deleting it.
    void noTrashOffersDeletion()
    {
        MapFixture map;
        // Given in place of a real move, so that the missing trash does not depend on the
        // machine's own volumes.
        map.trashOutcome = TrashOutcome{TrashOutcome::Result::NoTrash, "none here"};
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {"b.txt"}));
        QVERIFY(map.trash());
        QCOMPARE(map.reports, QStringList());
        // The first question is about the move and the second about deleting instead. Consent to
        // the trash must not count as consent to a deletion that cannot be undone.
        QCOMPARE(map.questions, 2);
        QVERIFY2(map.question.startsWith("none here No trash can take “b.txt”. Delete it "
                                         "permanently instead? This frees 100 B"),
                 qPrintable(map.question));
        QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        QCOMPARE(map.window->state().tree()->root().size(), 5010);
    }

    // The deletion itself: a raised stop leaves everything; another device is never
    // entered (a scratch volume mounted below the folder, in a private mount namespace).
    void deletionKeepsToItsDeviceAndStops_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("stopped before it starts") << true;
        QTest::newRow("a volume mounted inside") << false;
    }
    void deletionKeepsToItsDeviceAndStops()
    {
        QFETCH(bool, stopFirst);
        // The mount row runs twice. The parent starts the same test again in a child with its own
        // mount namespace, judges it by its exit code and returns; the child passes this block and
        // does the work. Private propagation keeps the child's mount from showing up outside.
        if (!stopFirst && !isTestChild()) {
            if (::geteuid() != 0)
                QSKIP("mounting a scratch volume needs root");
            const ChildTestOutcome outcome =
                runTestInChild({QStringLiteral("unshare"), QStringLiteral("--mount"),
                                QStringLiteral("--propagation"), QStringLiteral("private")});
            // An environment that forbids new namespaces says nothing about the deletion, so it
            // skips the row. Any other failure of the child fails it, with the child's output as
            // the message.
            if (!outcome.started || outcome.output.contains("unshare failed"))
                QSKIP("no private mount namespace here");
            QVERIFY2(outcome.exitCode == 0, outcome.output.constData());
            return;
        }
        makeFixture();
        const QByteArray mount = m_root + "/a/vol";
        QVERIFY(::mkdir(mount.constData(), 0755) == 0);
        if (!stopFirst) {
            if (::mount("scratch", mount.constData(), "tmpfs", 0, nullptr) != 0)
                QSKIP("cannot mount a scratch volume");
            // Written after the mount, so the file lies on the scratch volume. Written before, it
            // would be hidden under the mount and sit on the folder's own device.
            writeFile(mount + "/inside", 4);
        }
        // The tree records vol and its file as well, so it is the device and not an unknown entry
        // that stops the deletion. Below and including "a" there are five entries: a, big.bin,
        // small.txt, vol and inside.
        const auto tree = buildFixtureTree(
            folder("root", {folder("a", {file("big.bin", 5000), file("small.txt", 10),
                                         folder("vol", {file("inside", 4)})}),
                            file("b.txt", 100)}));
        // Raised from the start in one row, so the deletion must look at the flag before it
        // removes the first entry, and not just between entries.
        auto stop = std::make_shared<std::atomic<bool>>(stopFirst);
        auto done = std::make_shared<std::atomic<std::uint64_t>>(0);
        const std::uint32_t a = nodeAt(*tree, {"a"});
        const TreeDeletion::Outcome outcome =
            TreeDeletion(tree, stop, done)
                .run({{a, m_root + "/a", factsOnDisk(m_root + "/a"), {}}});
        QCOMPARE(outcome.stopped, stopFirst);
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a")));
        // The counter also takes in entries that were skipped. Otherwise progress would stop short
        // of the total whenever something stays behind.
        QCOMPARE(done->load(), 5u); // every recorded entry, gone or left
        if (stopFirst) {
            QCOMPARE(outcome.entriesLeft, 5u);
            QVERIFY(outcome.removed.empty());
            QVERIFY(QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
            return;
        }
        QVERIFY(QFile::exists(QFile::decodeName(mount + "/inside")));
        QVERIFY(!QFile::exists(QFile::decodeName(m_root + "/a/big.bin")));
        QCOMPARE(outcome.removed.size(), std::size_t(2)); // big.bin and small.txt
        QVERIFY2(outcome.problems.front().contains("on another device"),
                 qPrintable(outcome.problems.front()));
        ::umount(mount.constData());
    }

    // A request is bound to the result it was decided on. Whatever replaces or edits the
    // result before it acts (a refresh finishing, a new scan, the result cleared, a live
    // change) leaves the disk as it was, is said, and crashes nothing; the result keeps what
    // the event made of it.
    void requestActsOnlyOnTheResultItWasDecidedOn_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("event");
        // Two actions, two moments and four events give sixteen rows. The moments are the two
        // waits in a request: for the re-read from the disk and for the user's answer.
        for (const bool remove : {false, true})
            for (const char* step : {"reread", "question"})
                for (const char* event : {"refresh", "new scan", "cleared", "live change"})
                    QTest::addRow("%s, %s, %s", remove ? "delete" : "trash", step, event)
                        << remove << QString::fromLatin1(step) << QString::fromLatin1(event);
    }

    void requestActsOnlyOnTheResultItWasDecidedOn()
    {
        QFETCH(bool, remove);
        QFETCH(QString, step);
        QFETCH(QString, event);
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        // On the disk but not in the tree, so a request that acted on "a" after the refresh would
        // take along a file the user was never shown.
        writeFile(m_root + "/a/new-unseen.dat", 7); // what a refresh would bring in
        ResultStore& results = map.scans.results();
        std::shared_ptr<const FolderTree> afterEvent;
        // Keeps the result as the event left it. The checks at the end compare with it, to show
        // that the request added no edit of its own.
        const auto happen = [&] { afterEvent = changeTheResult(map, event); };
        map.window->state().select(nodeAt(*tree, {"a"}));
        if (step == "question")
            map.onQuestion = happen; // as the question's own event loop would let it in
        QVERIFY(map.finish([&] {
            if (remove)
                map.window->actions().deletePermanently();
            else
                map.window->actions().moveToTrash();
            // The action has returned by now but its re-read has not been answered, since the
            // answer needs the event loop. The event therefore falls exactly between the decision
            // and the act.
            if (step == "reread")
                happen(); // before the re-read's answer comes back
        }));
        for (const char* name : {"/a/big.bin", "/a/small.txt", "/a/new-unseen.dat", "/b.txt"})
            QVERIFY2(QFile::exists(QFile::decodeName(m_root + name)), name);
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.first().startsWith(QStringLiteral("Nothing was changed on the disk")),
                 qPrintable(map.reports.first()));
        // Store and window must both hold the tree the event left, so the refused request neither
        // put the old result back nor split the two.
        QCOMPARE(results.tree(), afterEvent);
        QCOMPARE(map.window->state().tree(), afterEvent);
    }

    // On the worker: once the result moves on, the entries not yet moved stay where they are.
    void trashStopsOnceTheResultMovesOn_data()
    {
        QTest::addColumn<QString>("event");
        for (const char* event : {"refresh", "new scan", "cleared", "live change"})
            QTest::newRow(event) << QString::fromLatin1(event);
    }

    void trashStopsOnceTheResultMovesOn()
    {
        QFETCH(QString, event);
        MapFixture map;
        const auto tree = makeFixture();
        map.show(tree, QFile::decodeName(m_root));
        // "entered" tells the test that the worker is inside the first move, and "go" holds it
        // there. Both start at 0, so each side waits until the other has got that far, and no
        // sleep is needed.
        std::binary_semaphore entered(0);
        std::binary_semaphore go(0);
        // Moves nothing on the disk and reports success, so the report at the end is what shows
        // that the second entry was given up. As "go" is released once, a second call would wait
        // here and the test would run into its time limit.
        map.trashWork = [&](const QByteArray&) {
            entered.release();
            go.acquire();
            return TrashOutcome{TrashOutcome::Result::Done, {}};
        };
        map.window->state().setSelection(
            {nodeAt(*tree, {"a", "big.bin"}), nodeAt(*tree, {"b.txt"})}, std::nullopt);
        QSignalSpy ended(&map.window->actions(), &ItemActions::finished);
        map.window->actions().moveToTrash(map.window->state().selectedNodes());
        // Polls while the event loop runs. A blocking acquire on the GUI thread would hold up the
        // re-read's answer and the question, and the worker would never start.
        QVERIFY(QTest::qWaitFor([&] { return entered.try_acquire(); }, 10000));
        changeTheResult(map, event); // while the first entry is being moved
        go.release();
        QVERIFY(ended.wait(10000));
        QVERIFY(QFile::exists(QFile::decodeName(m_root + "/b.txt")));
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(
            map.reports.first().contains(QStringLiteral("The result changed before it was moved")),
            qPrintable(map.reports.first()));
    }

    // Through a followed link, the action goes to the item the link led to when the scan saw
    // it, says so, and every place the result shows that item leaves it.
    void actionsThroughALinkNameTheRealItemAndRemoveEveryPlace()
    {
        const QByteArray root = m_dir.path().toUtf8() + "/linked";
        QVERIFY(QDir().mkpath(QFile::decodeName(root + "/real")));
        writeFile(root + "/real/precious.bin", 5000);
        QVERIFY(::symlink("real", (root + "/alias").constData()) == 0);
        SilentScanObserver observer;
        // A real scan and not a tree built by hand, because the result has to know that "alias"
        // was followed and where it led.
        const auto tree = scanFolder(root.toStdString(), observer);
        QVERIFY(tree);
        MapFixture map;
        map.show(tree, QFile::decodeName(root));
        MapState& state = map.window->state();
        state.select(nodeAt(*tree, {"alias", "precious.bin"}));
        QVERIFY(map.window->statusText().contains(QStringLiteral("Through the link “alias”")));
        // The item was chosen by its path through the link. The deletion must reach
        // real/precious.bin, and the link itself must stay, since it was not what was chosen.
        QVERIFY(map.erase());
        QCOMPARE(map.reports, QStringList());
        QVERIFY2(map.detail.contains(QFile::decodeName(root + "/alias/precious.bin is " + root +
                                                       "/real/precious.bin")),
                 qPrintable(map.detail));
        QVERIFY2(map.detail.contains(QStringLiteral("also shown at")), qPrintable(map.detail));
        QVERIFY(!QFile::exists(QFile::decodeName(root + "/real/precious.bin")));
        QVERIFY(QFileInfo(QFile::decodeName(root + "/alias")).isSymLink()); // the link stays
        // The file was shown under both "alias" and "real". A root size of 0 proves that no place
        // still counts the 5000 bytes, and "real" remains as an empty folder.
        QCOMPARE(state.tree()->root().size(), 0);
        QCOMPARE(state.item(nodeAt(*state.tree(), {"real"})).childCount(), 0u);
    }

    void whatIsInATrashCanOnlyBeDeleted()
    {
        const QByteArray trashed = trashPath("files");
        QVERIFY(QDir().mkpath(QFile::decodeName(trashed)));
        writeFile(trashed + "/old.txt", 10);
        SilentScanObserver observer;
        const auto tree = scanFolder(m_dir.path().toStdString() + "/data/Trash", observer);
        QVERIFY(tree);
        MapFixture map;
        // The trash folder itself is the root shown, so the refusal must come from where the item
        // lies and not from a folder named Trash seen on the way down from the root.
        map.show(tree, QFile::decodeName(m_dir.path().toUtf8() + "/data/Trash"));
        map.window->state().select(nodeAt(*tree, {"files", "old.txt"}));
        QVERIFY(map.trash());
        QCOMPARE(map.questions, 0);
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.first().contains(QStringLiteral("can only be deleted permanently")),
                 qPrintable(map.reports.first()));
        QVERIFY(QFile::exists(QFile::decodeName(trashed + "/old.txt")));
    }

    // Trashing inside a scanned home: the entries leave their folder and show up in the trash
    // folder, which the result holds too, so the total stays what is on the disk.
    void theTrashInsideTheResultTakesWhatWent()
    {
        makeFixture();
        // Made before the scan, so that the result already holds the trash folder and has a place
        // to put what arrives there.
        QDir().mkpath(QFile::decodeName(trashPath("files")));
        SilentScanObserver observer;
        const auto tree = scanFolder(m_dir.path().toStdString(), observer);
        QVERIFY(tree);
        const std::int64_t before = tree->root().size();
        MapFixture map;
        map.show(tree, m_dir.path());
        map.window->state().select(nodeAt(*tree, {"root", "a", "big.bin"}));
        // Set up before the move, because the refresh of the trash folder follows it and could be
        // over before a later spy was connected.
        QSignalSpy refreshed(map.window.get(), &MapWindow::refreshFinished);
        QVERIFY(map.trash());
        QCOMPARE(map.reports, QStringList());
        QVERIFY(refreshed.wait(20000));
        const auto after = map.window->state().tree();
        // nodeAt() stops at the last folder it finds when a name is missing. Getting the node of
        // "a" for big.bin therefore means that the file has left it.
        QCOMPARE(nodeAt(*after, {"root", "a", "big.bin"}), nodeAt(*after, {"root", "a"}));
        const FolderItem inTrash(after.get(),
                                 nodeAt(*after, {"data", "Trash", "files", "big.bin"}));
        // For the same reason the name is checked here: if the file were missing in the trash, the
        // lookup would end at a folder and not fail.
        QCOMPARE(inTrash.name(), QStringLiteral("big.bin"));
        QCOMPARE(inTrash.size(), 5000);
        QVERIFY(after->root().size() >= before); // plus the .trashinfo record
    }

    // A folder on the way swapped for a link, or a file system mounted on the way or inside
    // a folder being deleted after the scan: nothing is done through it, and the other side
    // keeps its files, though names and sizes match what the scan saw.
    void actionsKeepToTheWayTheScanSaw_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("situation");
        for (const bool remove : {false, true}) {
            const char* kind = remove ? "delete" : "trash";
            QTest::addRow("%s, folder on the way now a link", kind) << remove << "link";
            QTest::addRow("%s, mount on the way", kind) << remove << "mount on the way";
        }
        // Exists for deletion alone, as this is the action that walks into a folder and removes
        // its contents one by one.
        QTest::addRow("delete, mount inside") << true << "mount inside";
    }

    void actionsKeepToTheWayTheScanSaw()
    {
        QFETCH(bool, remove);
        QFETCH(QString, situation);
        if (situation.startsWith("mount") && geteuid() != 0)
            QSKIP("mounting needs root (CI runs this)");
        auto tree = makeFixture();
        const QByteArray a = m_root + "/a";
        if (situation == "mount inside") { // the scan saw a/sub with what precious holds
            // "sub" must be a real folder before it can be mounted on, and its contents equal
            // those of "precious". After the mount the deletion sees the names and sizes the tree
            // recorded.
            QVERIFY(QDir().mkpath(QFile::decodeName(a + "/sub")));
            writeFile(a + "/sub/big.bin", 5000);
            writeFile(a + "/sub/small.txt", 10);
            tree = buildFixtureTree(folder(
                "root", {folder("a", {folder("sub", {file("big.bin", 5000), file("small.txt", 10)}),
                                      file("big.bin", 5000), file("small.txt", 10)}),
                         file("b.txt", 100)}));
        }
        const QByteArray precious = m_dir.path().toUtf8() + "/precious";
        QVERIFY(QDir().mkpath(QFile::decodeName(precious)));
        writeFile(precious + "/big.bin", 5000);
        writeFile(precious + "/small.txt", 10);
        MapFixture map;
        map.show(tree, QFile::decodeName(m_root));
        const QByteArray mountPoint = situation == "mount inside" ? a + "/sub" : a;
        bool mounted = false;
        // The swap comes after the result is shown, as it would after a scan. The folder is
        // renamed first because symlink() needs the name to be free.
        if (situation == "link") {
            QVERIFY(::rename(a.constData(), (a + ".orig").constData()) == 0);
            QVERIFY(::symlink(precious.constData(), a.constData()) == 0);
        } else {
            // A bind mount shows another folder of the same file system, so the device number
            // stays the same on both sides. Comparing devices, which is enough for the scratch
            // volume above, cannot find this one.
            mounted = ::mount(precious.constData(), mountPoint.constData(), nullptr, MS_BIND,
                              nullptr) == 0;
            QVERIFY(mounted);
        }
        const std::uint32_t node =
            situation == "mount inside" ? nodeAt(*tree, {"a"}) : nodeAt(*tree, {"a", "big.bin"});
        map.window->state().select(node);
        QVERIFY(remove ? map.erase() : map.trash());
        // Read into a variable first and checked after the unmount. A failing QVERIFY leaves the
        // function at once, and cleanup() would then delete through the mount that was still in
        // place.
        const bool bothSurvive = QFile::exists(QFile::decodeName(precious + "/big.bin")) &&
                                 QFile::exists(QFile::decodeName(precious + "/small.txt"));
        if (mounted)
            ::umount(mountPoint.constData());
        QVERIFY(bothSurvive);
        QCOMPARE(map.reports.size(), 1);
        QVERIFY2(map.reports.first().contains(QStringLiteral("link")) ||
                     map.reports.first().contains(QStringLiteral("mounted")),
                 qPrintable(map.reports.first()));
    }

    // A name holding a newline or an escape sequence cannot pass for two paths in a dialog.
    void namesAreShownWithTheirControlCharactersEscaped()
    {
        makeFixture();
        writeFile(m_root + "/two\nlines\x1b[31m", 3);
        SilentScanObserver observer;
        const auto tree = scanFolder(m_root.toStdString(), observer);
        QVERIFY(tree);
        MapFixture map;
        map.answer = false;
        map.show(tree, QFile::decodeName(m_root));
        map.window->state().select(nodeAt(*tree, {QStringLiteral("two\nlines\x1b[31m")}));
        QVERIFY(map.erase());
        // The dialog must show the backslash and the letter n as two characters in place of the
        // line feed, and "\x1b" spelled out in place of the escape character.
        QVERIFY2(map.question.contains(QStringLiteral("“two\\nlines\\x1b[31m”")),
                 qPrintable(map.question));
        // The detail text may have line breaks of its own, so just the one that would come from
        // the name is ruled out, a line feed directly before "lines".
        QVERIFY(!map.detail.contains(u'\n' + QStringLiteral("lines")));
        QVERIFY(!map.question.contains(QChar(0x1b)) && !map.detail.contains(QChar(0x1b)));
    }
};

// The moc output is included below the class because the class is declared in this source file and
// not in a header; its slots could not be found and run as tests without it.
QTEST_MAIN(TestItemActions)
#include "tst_itemactions.moc"
