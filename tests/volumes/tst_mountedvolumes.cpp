// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapturedStdout.h"
#include "MountedVolumes.h"

#include <HiddenMounts.h>
#include <QHash>
#include <QTest>
#include <sys/sysmacros.h>
#include <thread>

namespace {

// Answers from tables keyed by mount point; a mount it was not told about has 1000 bytes,
// 400 of them free, and no disk names.
class FakeProbe final : public VolumeProbe
{
public:
    // A reading holds either figures or, when they are absent, the error text to print.
    QHash<QByteArray, FiguresReading> figuresByPoint;
    QHash<QByteArray, DiskNames> namesByPoint;

    FiguresReading figures(const MountRecord& mount) const override
    {
        return figuresByPoint.value(QByteArray::fromStdString(mount.mountPoint),
                                    {StorageFigures{1000, 400}, {}});
    }
    DiskNames diskNames(const MountRecord& mount) const override
    {
        return namesByPoint.value(QByteArray::fromStdString(mount.mountPoint));
    }
};

// A row of a made-up table: "POINT TYPE [label=L] [total=N] [free=N] [error=TEXT]".
void addMount(const QString& row, std::vector<MountRecord>& table, FakeProbe& probe)
{
    // Fields are split at plain spaces, so neither a mount point nor a label may contain one; see
    // the no-break space in fillsEveryField().
    const QStringList parts = row.split(u' ');
    const QByteArray point = parts[0].toUtf8();
    // The size is read before the row is added: the first row gets id 1 and source "/dev/sd0", the
    // next id 2 and "/dev/sd1". Every row has the same device number, so rows differ by mount
    // point, not by device.
    table.push_back({int(table.size()) + 1, 1, makedev(8, 1), "/", point.toStdString(),
                     parts[1].toStdString(), "/dev/sd" + std::to_string(table.size())});
    StorageFigures figures{1000, 400};
    for (const QString& part : parts.mid(2)) {
        // Everything after the first "=", so a value may itself contain one.
        QString value = part.section(u'=', 1);
        if (part.startsWith(u"label="))
            probe.namesByPoint[point].label = value.toUtf8();
        else if (part.startsWith(u"total="))
            figures.total = value.toLongLong();
        else if (part.startsWith(u"free="))
            figures.available = value.toLongLong();
        else if (part.startsWith(u"error="))
            probe.figuresByPoint[point] = {std::nullopt, value.replace(u'_', u' ')};
    }
    // Keeps the failed reading that an error= field has stored; without the check the default
    // figures would replace it and the volume would look readable.
    if (!probe.figuresByPoint.contains(point))
        probe.figuresByPoint[point] = {figures, {}};
}

QStringList namesOf(const QList<VolumeInfo>& volumes)
{
    QStringList names;
    for (const VolumeInfo& volume : volumes)
        names.append(volume.name);
    return names;
}

} // namespace

// Runs the volume list against made-up mount tables and a fake probe, comparing both the returned
// volumes and the lines printed on the way, then against the real mounts of the machine, where
// only general rules can be checked.
class TestMountedVolumes : public QObject
{
    Q_OBJECT

private slots:
    // "names" are the volumes returned and "lines" the exact standard output, both in table order:
    // a URL for each volume listed and an error line for each one whose figures could not be read.
    void selects_data()
    {
        QTest::addColumn<QStringList>("mounts");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no mounts") << QStringList() << QStringList() << QStringList();
        QTest::newRow("label names the volume, else the mount point")
            << QStringList{"/ ext4", "/media/usb vfat label=STICK"} << QStringList{"/", "STICK"}
            << QStringList{"file:///", "file:///media/usb/"};
        // Both /mnt/a and /mnt/b are called DATA, so the second is dropped and prints nothing.
        // /mnt/c has no label and goes by its mount point.
        QTest::newRow("first of a name wins")
            << QStringList{"/mnt/a ext4 label=DATA", "/mnt/b ext4 label=DATA", "/mnt/c xfs"}
            << QStringList{"DATA", "/mnt/c"} << QStringList{"file:///mnt/a/", "file:///mnt/c/"};
        // The type is compared with case: "smbfs" is left out while "SMBFS" stays.
        QTest::newRow("smb shares are left out, other network file systems stay")
            << QStringList{"/mnt/s1 smbfs", "/mnt/s2 cifs",      "/mnt/s3 smb3",
                           "/mnt/n nfs4",   "/mnt/h fuse.sshfs", "/mnt/u SMBFS"}
            << QStringList{"/mnt/n", "/mnt/h", "/mnt/u"}
            << QStringList{"file:///mnt/n/", "file:///mnt/h/", "file:///mnt/u/"};
        // Shares must be dropped before names are compared, or the cifs mount would claim MEDIA
        // and hide the disk.
        QTest::newRow("a share listed first does not take the name")
            << QStringList{"/mnt/s cifs label=MEDIA", "/mnt/m ext4 label=MEDIA"}
            << QStringList{"MEDIA"} << QStringList{"file:///mnt/m/"};
        // addMount() turns the underscores into spaces, so the message reads "/mnt/nas: Stale file
        // handle".
        QTest::newRow("unreadable figures: one line, the others go on")
            << QStringList{"/mnt/nas nfs error=/mnt/nas:_Stale_file_handle", "/ ext4"}
            << QStringList{"/"}
            << QStringList{
                   "Error retrieving storage information for volume: /mnt/nas: Stale file handle",
                   "file:///"};
        // A name counts as taken only once its volume has been listed, so the second X still
        // appears after the first one failed.
        QTest::newRow("a failed volume does not take its name")
            << QStringList{"/mnt/a ext4 label=X error=gone", "/mnt/b ext4 label=X"}
            << QStringList{"X"}
            << QStringList{"Error retrieving storage information for volume: gone",
                           "file:///mnt/b/"};
        QTest::newRow("capacity 0 is hidden, silently")
            << QStringList{"/mnt/zero ext4 total=0 free=0", "/ ext4"} << QStringList{"/"}
            << QStringList{"file:///"};
        QTest::newRow("hidden mounts print nothing")
            << QStringList{"/tmp tmpfs", "/proc proc", "/run/user/1000 tmpfs", "/ ext4"}
            << QStringList{"/"} << QStringList{"file:///"};
        // More free than total, 1050 of 1000, is neither corrected nor a reason to hide the
        // volume.
        QTest::newRow("odd figures pass as reported")
            << QStringList{"/mnt/odd ext4 total=1000 free=1050"} << QStringList{"/mnt/odd"}
            << QStringList{"file:///mnt/odd/"};
    }
    void selects()
    {
        QFETCH(QStringList, mounts);
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);
        std::vector<MountRecord> table;
        FakeProbe probe;
        for (const QString& row : mounts)
            addMount(row, table, probe);
        CapturedStdout out;
        const QList<VolumeInfo> volumes = getMountedVolumes(table, probe);
        QCOMPARE(namesOf(volumes), names);
        QCOMPARE(out.lines(), lines);
    }

    void namesTheVolumeHoldingAPath_data()
    {
        QTest::addColumn<QStringList>("mounts");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name"); // empty: no volume holds the path
        // The mounts are nested, so a path may lie below several of them and the deepest one must
        // win.
        const QStringList mounts{"/ ext4", "/home ext4 label=HOME", "/home/a/usb vfat label=STICK"};
        QTest::newRow("the root") << mounts << "/etc"
                                  << "/";
        // "/home/alex" lies below "/" and "/home". It shares the letters "/home/a" with the
        // stick's mount point but is not inside it.
        QTest::newRow("the nearest mount, by label") << mounts << "/home/alex"
                                                     << "HOME";
        QTest::newRow("the mount point itself") << mounts << "/home/a/usb"
                                                << "STICK";
        // "/homework" starts with the text "/home" but is not below that folder, so comparing bare
        // prefixes would wrongly answer HOME.
        QTest::newRow("a sibling with a common prefix") << mounts << "/homework"
                                                        << "/";
        QTest::newRow("nothing mounted") << QStringList() << "/etc"
                                         << "";
    }
    void namesTheVolumeHoldingAPath()
    {
        QFETCH(QStringList, mounts);
        QFETCH(QString, path);
        QFETCH(QString, name);
        std::vector<MountRecord> table;
        FakeProbe probe;
        for (const QString& row : mounts)
            addMount(row, table, probe);
        // The device number is the one addMount() gives every row, so it cannot tell the mounts
        // apart and the path has to decide.
        const std::optional<QString> found =
            volumeNameAt(table, probe, path.toStdString(), makedev(8, 1));
        // No result becomes an empty string, which is how the table writes that no volume holds
        // the path.
        QCOMPARE(found.value_or(QString()), name);
    }

    void fillsEveryField()
    {
        std::vector<MountRecord> table;
        FakeProbe probe;
        // The no-break space survives the split in addMount() and must come out as %C2%A0, its two
        // UTF-8 bytes, in the URL.
        addMount("/run/media/alice/My\u00a0Stick vfat total=64000 free=1000", table, probe);
        addMount("/mnt/nas nfs4 total=5000 free=6000", table, probe);
        // Without a UUID the id is built from source and mount point, so the source is set to a
        // known value here.
        table[1].source = "nas:/export";
        // Replaces the whole entry with a label and a UUID. The UUID then gives the id, with
        // "uuid:" in front.
        probe.namesByPoint[QByteArray::fromStdString(table[0].mountPoint)] = {"Stick", "A1B2-C3D4"};
        CapturedStdout out;
        const QList<VolumeInfo> volumes = getMountedVolumes(table, probe);
        QCOMPARE(volumes.size(), 2);
        const VolumeInfo stick{"uuid:A1B2-C3D4",
                               "Stick",
                               64000,
                               1000,
                               QUrl("file:///run/media/alice/My%C2%A0Stick/"),
                               "vfat"};
        QCOMPARE(volumes[0], stick);
        // No label and no UUID: the name falls back to the mount point, and the 6000 free of 5000
        // are passed on unchanged.
        const VolumeInfo nas{"nas:/export on /mnt/nas", "/mnt/nas", 5000, 6000,
                             QUrl("file:///mnt/nas/"),  "nfs4"};
        QCOMPARE(volumes[1], nas);
    }

    void formsFolderUrls_data()
    {
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<QString>("url");
        QTest::newRow("root") << QByteArray("/") << "file:///";
        QTest::newRow("folder") << QByteArray("/media/usb") << "file:///media/usb/";
        QTest::newRow("space") << QByteArray("/media/My Stick") << "file:///media/My%20Stick/";
        QTest::newRow("non-ascii") << QByteArray("/media/\xc3\x9c") << "file:///media/%C3%9C/";
        // Left as it is, "#" would start the URL's fragment and cut the path short, and "%" would
        // read as the start of an escape.
        QTest::newRow("percent and hash") << QByteArray("/mnt/100%#1") << "file:///mnt/100%25%231/";
        QTest::newRow("trailing slash kept single") << QByteArray("/mnt/x/") << "file:///mnt/x/";
    }
    void formsFolderUrls()
    {
        QFETCH(QByteArray, mountPoint);
        QFETCH(QString, url);
        // Compared in encoded form, since the readable form of a URL may show escapes as plain
        // characters.
        QCOMPARE(QString::fromLatin1(mountPointUrl(mountPoint).toEncoded()), url);
    }

    void listsThisMachine()
    {
        CapturedStdout out;
        const QList<VolumeInfo> volumes = getMountedVolumes();
        QStringList urls;
        QSet<QString> names;
        // The mounts differ from machine to machine, so this checks what must hold for any volume:
        // a capacity, an id, a type, a unique name and a URL that leads to an existing folder.
        for (const VolumeInfo& volume : volumes) {
            QVERIFY(volume.totalSpace != 0);
            QVERIFY(!volume.id.isEmpty());
            QVERIFY(!volume.type.isEmpty());
            QVERIFY2(!names.contains(volume.name), qPrintable(volume.name));
            names.insert(volume.name);
            QVERIFY(QFileInfo(volume.url.toLocalFile()).isDir());
            urls.append(QString::fromLatin1(volume.url.toEncoded()));
        }
        QStringList lines = out.lines();
        // A real mount may fail to give its figures. Once those lines are gone, the output must be
        // one URL for each volume, in the order of the list.
        lines.removeIf([](const QString& line) { return line.startsWith(u"Error retrieving"); });
        QCOMPARE(lines, urls);
        // A container's root is usually an overlay layer, which is hidden; a real disk is not.
        const std::optional<std::string> text = readMountInfo();
        QVERIFY(text);
        for (const MountRecord& mount : parseMountInfo(*text)) {
            if (mount.mountPoint == "/" && !isHiddenMount(mount))
                QVERIFY(urls.contains(u"file:///"));
        }
    }

    void listsFromTwoThreadsAtOnce()
    {
        // The desktop widget lists volumes on its worker threads while the window may too.
        qsizetype linesOfOne = 0;
        QList<VolumeInfo> expected;
        {
            // The inner scope puts standard output back before the second capture starts, so the
            // lines of this first call are not counted with those of the threads.
            CapturedStdout out;
            expected = getMountedVolumes();
            linesOfOne = out.lines().size();
        }
        CapturedStdout out;
        // Each thread writes only its own element, and both are read after the joins, so the array
        // needs no lock.
        QList<VolumeInfo> results[2];
        std::thread first([&] { results[0] = getMountedVolumes(); });
        std::thread second([&] { results[1] = getMountedVolumes(); });
        first.join();
        second.join();
        // Only names are compared, because the free space of a real disk can change between calls.
        QCOMPARE(namesOf(results[0]), namesOf(expected));
        QCOMPARE(namesOf(results[1]), namesOf(expected));
        // The lines of the two calls may mix in any order, so only their number is checked: twice
        // that of a single call.
        QCOMPARE(out.lines().size(), 2 * linesOfOne);
    }
};

// Creates no application object, so the listing is also shown to work without one.
QTEST_APPLESS_MAIN(TestMountedVolumes)
#include "tst_mountedvolumes.moc"
