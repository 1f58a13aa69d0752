// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderScanner.h"
#include "FolderTreeEdit.h"
#include "LinkAliases.h"
#include "TreeQueries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Walks down from the root by name and returns the index of the node it reaches. A name that no
// child has is skipped without an error: {"alias", "typo"} gives the index of alias.
std::uint32_t at(const FolderTree& tree, std::initializer_list<const char*> names)
{
    std::uint32_t node = tree.root().index();
    for (const char* name : names)
        for (const FolderItem& child : FolderItem(&tree, node).children())
            if (child.nameBytes() == name)
                node = child.index();
    return node;
}

} // namespace

// A real walk that follows links to folders, inside and outside the scanned folder.
class TestLinkAliases : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both paths are in the file system's encoding and have no trailing slash; the expected paths
    // are made by appending to them.
    std::string m_root;
    std::string m_outside;

    void write(const QString& path, int bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    std::shared_ptr<const FolderTree> scan(const std::string& folder)
    {
        SilentScanObserver observer;
        return scanFolder(folder, observer);
    }

private slots:
    // root/real/precious.bin; root/alias -> real; root/out1 and root/out2 -> ../outside
    void initTestCase()
    {
        const QString base = m_dir.path();
        QVERIFY(QDir().mkpath(base + "/root/real") && QDir().mkpath(base + "/outside"));
        write(base + "/root/real/precious.bin", 5000);
        write(base + "/outside/movie.webm", 700);
        // A relative target is resolved from the folder that holds the link, so "real" means
        // root/real and "../outside" the folder beside root.
        QVERIFY(::symlink("real", QFile::encodeName(base + "/root/alias").constData()) == 0);
        QVERIFY(::symlink("../outside", QFile::encodeName(base + "/root/out1").constData()) == 0);
        QVERIFY(::symlink("../outside", QFile::encodeName(base + "/root/out2").constData()) == 0);
        m_root = QFile::encodeName(base + "/root").toStdString();
        m_outside = QFile::encodeName(base + "/outside").toStdString();
    }

    // The tree shows precious.bin under real and alias, and movie.webm under out1 and out2.
    // LinkAliases has to recognise each pair as one file.
    void eachFileIsOneFileWhereverItIsShown()
    {
        const auto tree = scan(m_root);
        QVERIFY(tree);
        QCOMPARE(tree->followedLinks().size(), std::size_t(3));
        const TreeIndex index(*tree);
        const LinkAliases links(*tree, index, m_root);
        const std::uint32_t real = at(*tree, {"real", "precious.bin"});
        const std::uint32_t alias = at(*tree, {"alias", "precious.bin"});
        // A file reached without a link has no link above it; for the other one the answer is the
        // node of the link itself.
        QCOMPARE(links.linkAbove(real), TreeIndex::kNone);
        QCOMPARE(links.linkAbove(alias), at(*tree, {"alias"}));
        QCOMPARE(links.realPathOf(alias), m_root + "/real/precious.bin");
        // The places come in ascending node order. Which of the two the scan numbered first is not
        // fixed, hence min and max.
        QCOMPARE(links.samePlaces(alias),
                 (std::vector<std::uint32_t>{std::min(real, alias), std::max(real, alias)}));
        QCOMPARE(links.samePlaces(real), links.samePlaces(alias));
        const std::uint32_t out2 = at(*tree, {"out2", "movie.webm"});
        // The real path leaves the scanned folder and names neither out1 nor out2.
        QCOMPARE(links.realPathOf(out2), m_outside + "/movie.webm");
        QCOMPARE(links.samePlaces(out2).size(), std::size_t(2));
        // Counted once: the alias and the second link to the outside folder are skipped.
        const std::vector<std::uint32_t> files =
            largestFiles(*tree, tree->root().index(), 10, links.repeatedFolders());
        // Four files are shown and the limit is 10, so without the skipped folders the list would
        // have four entries instead of two.
        QCOMPARE(files.size(), std::size_t(2));
        QCOMPARE(links.repeatedFolders().size(), std::size_t(2));
        // precious.bin has to be counted at its real place, not under alias. For movie.webm either
        // link would do.
        QVERIFY(std::find(files.begin(), files.end(), real) != files.end());
    }

    // Scanning the folder that holds the links again keeps them, at their places.
    void aSpliceKeepsTheLinksItScannedAgain()
    {
        const auto tree = scan(m_root);
        const auto fresh = scan(m_root);
        // The path names just the root, so the second scan replaces the whole content.
        const auto splice = spliceSubtree(*tree, std::vector{tree->root().index()}, *fresh);
        QVERIFY(splice);
        // Three, not six: the links of the replaced content are gone, and those of the fresh scan
        // have taken their place.
        QCOMPARE(splice->tree->followedLinks().size(), std::size_t(3));
        const TreeIndex index(*splice->tree);
        const LinkAliases links(*splice->tree, index, m_root);
        // Resolving a path through alias shows that the link is tied to the right node of the
        // spliced tree, which a count alone would not.
        QCOMPARE(links.realPathOf(at(*splice->tree, {"alias", "precious.bin"})),
                 m_root + "/real/precious.bin");
    }
};

QTEST_GUILESS_MAIN(TestLinkAliases)
#include "tst_linkaliases.moc"
