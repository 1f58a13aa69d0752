// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildTestRun.h"
#include "FolderReference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Tests turning a folder path into bytes that can be stored, and those bytes back into a path, a
// stale mark or an error. The usual course is that init() makes m_folder, reference() gives its
// bytes, the test changes the disk or the bytes, and the outcome of resolving is compared. The
// unmounted volume case runs itself again in a child process, where it can mount and unmount a
// volume of its own.
class TestFolderReference : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Kept as raw bytes, since a path need not be valid text. Tests may point it elsewhere, and
    // both reference() and cleanup() then follow.
    std::string m_folder;

    QByteArray reference()
    {
        const FolderReferenceCreation made = createFolderReference(m_folder);
        if (!made.error.empty())
            qWarning("cannot make a reference: %s", made.error.c_str());
        return made.bytes;
    }

private slots:
    void init()
    {
        m_folder = QFile::encodeName(m_root.path() + QStringLiteral("/chosen")).toStdString();
        QDir().mkpath(QFile::decodeName(m_folder.c_str()));
    }
    void cleanup() { QDir(QFile::decodeName(m_folder.c_str())).removeRecursively(); }

    void resolvesToTheSameFolder()
    {
        const FolderReferenceResolution resolved = resolveFolderReference(reference());
        QCOMPARE(resolved.error, std::string());
        QCOMPARE(resolved.path, m_folder);
        QVERIFY(!resolved.stale);
    }

    void keepsRawPathBytes()
    {
        // The bytes 0xe9 and 0xff are not valid UTF-8 here and would not survive a QString, so the
        // folder is made with mkdir() on the bytes themselves.
        m_folder = QFile::encodeName(m_root.path()).toStdString() + "/caf\xe9 \xff";
        QCOMPARE(::mkdir(m_folder.c_str(), 0755), 0);
        const FolderReferenceResolution resolved = resolveFolderReference(reference());
        QCOMPARE(resolved.error, std::string());
        QCOMPARE(resolved.path, m_folder);
        // cleanup() decodes the path to a QString and would look for another name, so the folder
        // is removed here.
        QCOMPARE(::rmdir(m_folder.c_str()), 0);
    }

    void creationFailures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing") << QByteArray("/missing") << QByteArray("No such file");
        QTest::newRow("file") << QByteArray("/file") << QByteArray("is not a folder");
        QTest::newRow("relative") << QByteArray("relative") << QByteArray("not an absolute");
        QTest::newRow("empty") << QByteArray() << QByteArray("not an absolute");
    }
    void creationFailures()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, message);
        QFile file(m_root.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Paths starting with a slash are put under the scratch folder, so "/missing" becomes
        // m_root's path plus "/missing"; "relative" and the empty path go in unchanged.
        const std::string full = path.startsWith('/')
                                     ? QFile::encodeName(m_root.path()).toStdString() + path.data()
                                     : path.toStdString();
        const FolderReferenceCreation made = createFolderReference(full);
        QVERIFY(made.bytes.isEmpty());
        QVERIFY2(QByteArray::fromStdString(made.error).contains(message), made.error.c_str());
    }

    // What became of the folder between saving and resolving.
    void changedFolder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("deleted") << "rmdir" << false << QByteArray("no longer exists");
        QTest::newRow("parent deleted") << "rmparent" << false << QByteArray("no longer exists");
        // The one row that resolves and is still stale: the path is right, but the folder there is
        // a new one.
        QTest::newRow("replaced by a folder") << "recreate" << true << QByteArray();
        QTest::newRow("replaced by a file") << "file" << false << QByteArray("no longer a folder");
        QTest::newRow("renamed away and back") << "roundtrip" << false << QByteArray();
    }
    void changedFolder()
    {
        QFETCH(QString, change);
        QFETCH(bool, stale);
        QFETCH(QByteArray, message);
        // One level deeper, so that the rmparent row can delete the parent without deleting
        // m_root.
        m_folder += "/inner";
        QVERIFY(QDir().mkpath(QFile::decodeName(m_folder.c_str())));
        const QByteArray bytes = reference();
        const QString folder = QFile::decodeName(m_folder.c_str());
        QDir dir;
        if (change == u"rmdir" || change == u"recreate" || change == u"file")
            QVERIFY(dir.rmdir(folder));
        if (change == u"rmparent")
            QVERIFY(QFileInfo(folder).dir().removeRecursively());
        if (change == u"recreate")
            QVERIFY(dir.mkdir(folder));
        if (change == u"file")
            QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
        if (change == u"roundtrip")
            QVERIFY(dir.rename(folder, folder + u'2') && dir.rename(folder + u'2', folder));

        const FolderReferenceResolution resolved = resolveFolderReference(bytes);
        QVERIFY2(QByteArray::fromStdString(resolved.error).contains(message),
                 resolved.error.c_str());
        // An empty message is contained in any error, so the check above proves nothing for such
        // rows; this one demands that they give no error at all.
        QCOMPARE(resolved.error.empty(), message.isEmpty());
        QCOMPARE(resolved.stale, stale);
        QCOMPARE(resolved.path, message.isEmpty() ? m_folder : std::string());
        // removeRecursively() in cleanup() leaves a plain file alone, and one left here would stop
        // the next row from making its folder.
        QFile::remove(folder);
    }

    void unusableBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("message");
        // QtTest calls a data function before init(), so the folder that reference() needs has to
        // be made here.
        init();
        const QByteArray good = reference();
        QByteArray flipped = good;
        flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
        QByteArray future = good;
        // The format number starts at byte 4, right after the four magic bytes; the rest stays as
        // written for format 1.
        future[4] = 2;
        QByteArray formatZero = good;
        formatZero[4] = 0;
        QTest::newRow("empty") << QByteArray() << QByteArray("not a folder reference");
        QTest::newRow("text") << QByteArray("/home/user") << QByteArray("not a folder reference");
        QTest::newRow("magic only") << good.left(4) << QByteArray("incomplete");
        QTest::newRow("cut short") << good.chopped(9) << QByteArray("incomplete");
        QTest::newRow("byte flipped") << flipped << QByteArray("damaged");
        QTest::newRow("trailing bytes") << good + "x" << QByteArray("damaged");
        QTest::newRow("format 0") << formatZero << QByteArray("damaged");
        QTest::newRow("future format")
            << future
            << QByteArray("made by a newer version of Dunmarrow (format 2; this version "
                          "reads format 1)");
        // The explicit length of 14 (4 magic, 2 format, 8 text) keeps what follows the zero byte.
        // The format has to be judged before the layout for this message to come out.
        QTest::newRow("future format, other layout")
            << QByteArray("DMFR\x07\x00whatever", 14) << QByteArray("(format 7;");
    }
    void unusableBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, message);
        const FolderReferenceResolution resolved = resolveFolderReference(bytes);
        QVERIFY2(QByteArray::fromStdString(resolved.error).contains(message),
                 resolved.error.c_str());
        QVERIFY(resolved.path.empty());
    }

    void everyTruncationFails()
    {
        const QByteArray good = reference();
        for (qsizetype size = 0; size < good.size(); ++size)
            QVERIFY2(!resolveFolderReference(good.left(size)).error.empty(),
                     qPrintable(QString::number(size)));
    }

    // Never crashes, never reads out of bounds (the sanitizer builds watch), and only an
    // intact record resolves.
    void fuzzedBytes()
    {
        const QByteArray good = reference();
        // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
        QRandomGenerator random(20251217);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes = good;
            const int edits = 1 + int(random.bounded(4));
            for (int i = 0; i < edits; ++i) {
                const qsizetype at = random.bounded(bytes.size());
                bytes[at] = char(random.bounded(256));
            }
            if (round % 3 == 0)
                bytes.truncate(random.bounded(bytes.size() + 1));
            // A valid start with format 1 takes the random bytes past the first checks. It
            // replaces whatever the edits above made.
            if (round % 7 == 0)
                bytes = QByteArray("DMFR\x01\x00", 6) + randomBytes(random);
            const FolderReferenceResolution resolved = resolveFolderReference(bytes);
            // An edit can write the value a byte already had, so a round may leave the record
            // intact.
            QVERIFY(bytes == good || !resolved.error.empty());
        }
    }

    // The folder was on a volume that has since been unmounted. Needs a private mount
    // namespace, which only root can make.
    void unmountedVolume()
    {
        // The parent only starts the child and judges it. The mounting below happens in the child,
        // where private propagation keeps it from the rest of the system.
        if (!isTestChild()) {
            if (::geteuid() != 0)
                QSKIP("mounting a scratch volume needs root");
            const ChildTestOutcome outcome =
                runTestInChild({QStringLiteral("unshare"), QStringLiteral("--mount"),
                                QStringLiteral("--propagation"), QStringLiteral("private")});
            // The child counts as started even when unshare itself is refused, so its message is
            // what tells a missing right from a failed check.
            if (!outcome.started || outcome.output.contains("unshare failed"))
                QSKIP("no private mount namespace here");
            QVERIFY2(outcome.exitCode == 0, outcome.output.constData());
            return;
        }
        const QByteArray mountPoint = QFile::encodeName(m_root.filePath(QStringLiteral("vol")));
        QVERIFY(QDir().mkpath(QFile::decodeName(mountPoint)));
        if (::mount("scratch", mountPoint.constData(), "tmpfs", 0, nullptr) != 0)
            QSKIP("cannot mount a scratch volume");
        m_folder = mountPoint.toStdString() + "/photos";
        QVERIFY(QDir().mkpath(QFile::decodeName(m_folder.c_str())));
        const QByteArray bytes = reference();
        // Has to follow reference(), which needs the volume in place. The empty mount point stays
        // behind, and the error must name the unmounted volume rather than a deleted folder.
        QCOMPARE(::umount(mountPoint.constData()), 0);
        const FolderReferenceResolution resolved = resolveFolderReference(bytes);
        QVERIFY2(QByteArray::fromStdString(resolved.error).contains("is not mounted"),
                 resolved.error.c_str());
    }

private:
    // Gives 0 to 199 bytes; the array starts uninitialized and the loop fills each one.
    static QByteArray randomBytes(QRandomGenerator& random)
    {
        QByteArray bytes(qsizetype(random.bounded(200)), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        return bytes;
    }
};

QTEST_GUILESS_MAIN(TestFolderReference)
#include "tst_folderreference.moc"
