// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskLinks.h"
#include "HiddenMounts.h"
#include "MountTable.h"
#include "StorageFigures.h"
#include "VolumeProbe.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <sys/sysmacros.h>
#include <unistd.h>

// Checks the path from mount table text to named volumes. parseMountInfo turns the text into
// MountRecord values, visibleMounts and isHiddenMount decide which of them count as volumes,
// figuresFromBlocks and readStorageFigures give sizes, and the disk link functions find a label or
// UUID for a mount's device. Fixed text and temporary folders feed most tests, while
// readsTheLiveTableAndFigures needs a running Linux system. The declaration below lets a
// MountRecord travel in a test data column, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(MountRecord)

namespace {

// A desktop with the usual clutter: kernel file systems, a snap, btrfs subvolumes, a bind
// mount, a USB stick with a space in its name, network shares and container layers.
constexpr char desktopTable[] =
    "22 28 0:21 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw\n"
    "23 28 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:13 - proc proc rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,mode=755\n"
    "26 24 0:24 / /dev/shm rw,nosuid,nodev shared:4 - tmpfs tmpfs rw\n"
    "27 28 0:25 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,mode=755\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
    "30 28 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw,fmask=0077\n"
    "40 28 7:0 / /snap/core22/1033 ro,nodev,relatime shared:20 - squashfs /dev/loop0 ro\n"
    "41 28 0:40 /@home /home rw,relatime shared:31 - btrfs /dev/sda1 rw,subvol=/@home\n"
    "42 28 0:40 / /data rw,relatime shared:33 - btrfs /dev/sda1 rw,subvolid=5,subvol=/\n"
    "43 42 0:40 /@snapshots /data/.snapshots rw,relatime shared:34 - btrfs /dev/sda1 rw\n"
    "50 28 259:2 /var/lib/images /srv/images rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "60 27 8:33 / /run/media/alice/My\\040Stick rw,nosuid shared:60 - vfat /dev/sdc1 rw\n"
    "61 27 0:50 / /run/user/1000 rw,nosuid,nodev,relatime shared:61 - tmpfs tmpfs rw\n"
    "62 61 0:51 / /run/user/1000/gvfs rw,nosuid shared:62 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "63 28 0:52 / /mnt/nas rw,relatime shared:63 - nfs4 nas:/export/media rw,vers=4.2\n"
    "64 28 0:53 / /mnt/share rw,relatime shared:64 - cifs //nas/share rw,vers=3.0\n"
    "65 28 0:54 / /mnt/remote rw,nosuid,nodev shared:65 - fuse.sshfs alice@host:/home rw\n"
    "66 28 0:55 / /var/lib/docker/overlay2/abc/merged rw,relatime - overlay overlay rw\n"
    "67 28 0:56 / /home/alice/.cache/doc rw,nosuid,nodev shared:67 - fuse.portal portal rw\n"
    "68 28 0:57 / /tmp rw,nosuid,nodev shared:68 master:2 - tmpfs tmpfs rw\n";

// The table's bytes as Qt test data carry them, and back, so failures print the values.
QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

std::vector<MountRecord> parse(const QByteArray& text)
{
    // The length is passed along, so a row with a zero byte inside reaches the parser whole
    // instead of ending at that byte.
    return parseMountInfo(std::string_view(text.constData(), std::size_t(text.size())));
}

QByteArrayList mountPoints(const std::vector<MountRecord>& records)
{
    // Order and duplicates are kept, so comparing the result checks the sequence and not just the
    // set of mount points.
    QByteArrayList points;
    for (const MountRecord& record : records)
        points.append(bytes(record.mountPoint));
    return points;
}

MountRecord record(std::string point, std::string type, std::string root = "/")
{
    // Mount ID, parent, device 8:1 and source are the same in each record made here, so tests can
    // tell these mounts apart only by path, type and root. A root other than "/" stands for a bind
    // mount or a subvolume.
    return {1, 0, makedev(8, 1), std::move(root), std::move(point), std::move(type), "/dev/sda1"};
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot it is named after, which then runs once per row. The class has no fields, so no test
// depends on what another left behind.
class TestMountTable : public QObject
{
    Q_OBJECT

private slots:
    void parsesOneLine_data()
    {
        // QFETCH looks a column up by name and type, so both must agree with the variable fetched
        // in the matching test.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<MountRecord>("expected");
        QTest::newRow("no optional fields")
            << QByteArray("36 35 98:0 / /mnt/disk rw,noatime - ext3 /dev/root rw\n")
            << MountRecord{36, 35, makedev(98, 0), "/", "/mnt/disk", "ext3", "/dev/root"};
        // Three optional fields move the file system type from the eighth field, as in the row
        // above, to the eleventh. The lone dash is the only reliable landmark. The line also ends
        // without a line feed.
        QTest::newRow("several optional fields")
            << QByteArray("36 35 98:0 /mnt1 /mnt2 rw shared:1 master:2 unbindable - ext3 "
                          "/dev/sdb1 rw,errors=continue")
            << MountRecord{36, 35, makedev(98, 0), "/mnt1", "/mnt2", "ext3", "/dev/sdb1"};
        // The codes are octal: 040 is 32, a space, and 134 is 92, a backslash. Fields have to be
        // split before they are unescaped, or the space in "My Stick" would cut the mount point in
        // two.
        QTest::newRow("escaped space, tab, line feed and backslash")
            << QByteArray("60 27 8:33 /a\\040b /media/My\\040Stick\\011x\\012y\\134z rw - vfat "
                          "/dev/sdc1 rw")
            << MountRecord{60,     27,         makedev(8, 33), "/a b", "/media/My Stick\tx\ny\\z",
                           "vfat", "/dev/sdc1"};
        QTest::newRow("a dash inside a field is no separator")
            << QByteArray("70 1 0:60 / /mnt/a-b rw shared:9 - fuse.sshfs me@h:/x-y rw")
            << MountRecord{70, 1, makedev(0, 60), "/", "/mnt/a-b", "fuse.sshfs", "me@h:/x-y"};
        // The two spaces after "none" enclose an empty field. Treating them as one separator would
        // make "rw" the source.
        QTest::newRow("empty source")
            << QByteArray("71 1 0:61 / /mnt/odd rw - none  rw")
            << MountRecord{71, 1, makedev(0, 61), "/", "/mnt/odd", "none", ""};
        // Both numbers are too large for eight bits, and 1048575 is 20 bits all set, so a narrower
        // device number would lose part of them.
        QTest::newRow("large device numbers")
            << QByteArray("80 1 259:1048575 / /x rw - xfs /dev/nvme9n1 rw")
            << MountRecord{80, 1, makedev(259, 1048575), "/", "/x", "xfs", "/dev/nvme9n1"};
    }
    void parsesOneLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(MountRecord, expected);
        const std::vector<MountRecord> records = parse(line);
        // A failed QCOMPARE leaves the test function, so the accesses to records[0] below are
        // never reached with an empty list.
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(records[0].mountId, expected.mountId);
        QCOMPARE(records[0].parentId, expected.parentId);
        // Major and minor are compared apart, so a failure shows which half of the device number
        // is wrong.
        QCOMPARE(major(records[0].device), major(expected.device));
        QCOMPARE(minor(records[0].device), minor(expected.device));
        QCOMPARE(bytes(records[0].root), bytes(expected.root));
        QCOMPARE(bytes(records[0].mountPoint), bytes(expected.mountPoint));
        QCOMPARE(bytes(records[0].fsType), bytes(expected.fsType));
        QCOMPARE(bytes(records[0].source), bytes(expected.source));
    }

    void skipsDamagedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blank line") << QByteArray("\n\n");
        QTest::newRow("no separator") << QByteArray("36 35 98:0 / /mnt rw ext3 /dev/root rw");
        // A type alone after the dash is not enough, since the source is missing; the line must
        // give no record rather than one with a gap.
        QTest::newRow("nothing after separator") << QByteArray("36 35 98:0 / /mnt rw - ext3");
        QTest::newRow("id not a number") << QByteArray("x 35 98:0 / /mnt rw - ext3 /dev/a rw");
        QTest::newRow("device without colon") << QByteArray("36 35 98 / /mnt rw - ext3 /dev/a rw");
        QTest::newRow("truncated") << QByteArray("36 35 98:0 /");
        // The explicit length keeps the zero byte and what follows it. Built from a plain C
        // string, the row would end after two bytes.
        QTest::newRow("binary junk") << QByteArray("\x01\xff\x00 - - - -", 12);
    }
    void skipsDamagedLines()
    {
        QFETCH(QByteArray, line);
        QVERIFY(parse(line).empty());
    }

    void keepsTableOrderAndSkipsOnlyBadLines()
    {
        // desktopTable ends with a line feed, so the garbage becomes a line of its own and does
        // not spoil the /tmp line before it.
        const QByteArray text = QByteArray(desktopTable) + "garbage line\n" +
                                "99 28 8:17 / /media/last rw - ext4 /dev/sdb1 rw";
        const std::vector<MountRecord> records = parse(text);
        // 21 lines of desktopTable plus the /media/last line after the garbage.
        QCOMPARE(records.size(), std::size_t(22));
        QCOMPARE(bytes(records.front().mountPoint), QByteArray("/sys"));
        // The root is the sixth line although /sys and others before it name it as their parent,
        // so neither sorting by path nor by parent may take place.
        QCOMPARE(bytes(records[5].mountPoint), QByteArray("/"));
        QCOMPARE(bytes(records.back().mountPoint), QByteArray("/media/last"));
    }

    void unescapesOnlyWholeOctalEscapes_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("/mnt/usb") << QByteArray("/mnt/usb");
        QTest::newRow("space") << QByteArray("/a\\040b") << QByteArray("/a b");
        // Bytes above 127 are no escapes and pass through unchanged, so the function can work on
        // bytes without knowing the encoding.
        QTest::newRow("utf-8 bytes stay") << QByteArray("/m/\xc3\xa9") << QByteArray("/m/\xc3\xa9");
        QTest::newRow("backslash at the end") << QByteArray("/a\\") << QByteArray("/a\\");
        QTest::newRow("too short") << QByteArray("/a\\04") << QByteArray("/a\\04");
        // 8 and 9 are not octal digits, so the backslash stays an ordinary character and all four
        // characters are kept.
        QTest::newRow("not octal") << QByteArray("/a\\089") << QByteArray("/a\\089");
    }
    void unescapesOnlyWholeOctalEscapes()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(unescapeMountField(field.toStdString())), text);
    }

    void hidesWhatIsNoVolume_data()
    {
        // A mount can be hidden for its type, its place in the tree or its root. Rows that test
        // the place or the root mostly use ext4, which is visible elsewhere, so that the type
        // cannot be what hides them.
        QTest::addColumn<MountRecord>("mount");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("root") << record("/", "ext4") << false;
        // An exception to the rule for /run, which hides the other mounts below it, such as
        // /run/user/1000/doc further down.
        QTest::newRow("usb stick under /run/media")
            << record("/run/media/alice/STICK", "vfat") << false;
        QTest::newRow("/media") << record("/media/usb", "exfat") << false;
        QTest::newRow("network") << record("/mnt/nas", "nfs4") << false;
        QTest::newRow("sshfs") << record("/mnt/remote", "fuse.sshfs") << false;
        QTest::newRow("smb share is listed here, dropped later")
            << record("/mnt/s", "cifs") << false;
        // "/procedures" begins with "/proc" as text but is not below it. The match has to end at a
        // slash or at the end of the path.
        QTest::newRow("folder merely named like a system one")
            << record("/procedures", "ext4") << false;
        QTest::newRow("dotted name without slash") << record("/mnt/a.b", "ext4") << false;
        QTest::newRow("tmpfs") << record("/tmp", "tmpfs") << true;
        QTest::newRow("ramfs") << record("/mnt/ram", "ramfs") << true;
        // The type decides even for "/": the root mount is spared only the check on its root
        // field, as the row with "/@" shows.
        QTest::newRow("overlay") << record("/", "overlay") << true;
        QTest::newRow("snap") << record("/snap/core/1", "squashfs") << true;
        QTest::newRow("cgroup2") << record("/mnt/cg", "cgroup2") << true;
        QTest::newRow("autofs") << record("/net", "autofs") << true;
        QTest::newRow("below /proc") << record("/proc/sys/fs/binfmt_misc", "ext4") << true;
        QTest::newRow("/sys itself") << record("/sys", "ext4") << true;
        QTest::newRow("below /dev") << record("/dev/hugepages", "ext4") << true;
        QTest::newRow("below /run") << record("/run/user/1000/doc", "fuse.portal") << true;
        QTest::newRow("hidden folder") << record("/home/a/.cache/doc", "fuse.portal") << true;
        QTest::newRow("bind mount") << record("/srv/x", "ext4", "/var/x") << true;
        QTest::newRow("btrfs subvolume") << record("/home", "btrfs", "/@home") << true;
        // Elsewhere a root of "/@" hides a mount, as it does for /home above, but hiding "/" would
        // lose the system volume.
        QTest::newRow("system root on a btrfs subvolume") << record("/", "btrfs", "/@") << false;
        QTest::newRow("type differs in case only") << record("/mnt/t", "TMPFS") << false;
    }
    void hidesWhatIsNoVolume()
    {
        QFETCH(MountRecord, mount);
        QFETCH(bool, hidden);
        QCOMPARE(isHiddenMount(mount), hidden);
    }

    void listsTheVisibleMountsOfADesktop()
    {
        // Seven of the 21 lines remain, in table order. /home and /data share device 0:40, and
        // /data is the one listed because its root is "/", while /home shows only the subvolume
        // /@home.
        const QByteArrayList expected{
            "/",        "/boot/efi",  "/data",      "/run/media/alice/My Stick",
            "/mnt/nas", "/mnt/share", "/mnt/remote"};
        QCOMPARE(mountPoints(visibleMounts(parseMountInfo(desktopTable))), expected);
    }

    void dropsACoveredMount()
    {
        // Mounting again over /mnt/usb hides the first file system behind the path.
        const std::vector<MountRecord> table{
            record("/mnt/usb", "vfat"), record("/mnt/other", "ext4"), record("/mnt/usb", "exfat")};
        const std::vector<MountRecord> visible = visibleMounts(table);
        // The surviving /mnt/usb keeps its own place after /mnt/other and does not move up to that
        // of the covered one. The extra parentheses stop the macro from splitting its arguments at
        // the commas inside the braces.
        QCOMPARE(mountPoints(visible), (QByteArrayList{"/mnt/other", "/mnt/usb"}));
        QCOMPARE(bytes(visible.back().fsType), QByteArray("exfat"));
    }

    void convertsBlocksToBytes_data()
    {
        QTest::addColumn<quint64>("blocks");
        QTest::addColumn<quint64>("available");
        QTest::addColumn<quint64>("fragment");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        // 1000 blocks of 4096 bytes make 4096000 bytes, and the 250 available ones 1024000.
        QTest::newRow("ext4") << quint64(1000) << quint64(250) << quint64(4096) << qint64(4096000)
                              << qint64(1024000);
        QTest::newRow("empty") << quint64(0) << quint64(0) << quint64(4096) << qint64(0)
                               << qint64(0);
        QTest::newRow("largest that fits")
            << quint64(max) << quint64(1) << quint64(1) << max << qint64(1);
        // Plain 64-bit multiplication would wrap to 2^64 - 4096, which reads as -4096 when signed.
        // The total must stop at the maximum, while the free figure is worked out on its own and
        // stays exact.
        QTest::newRow("beyond 64 bits saturates")
            << std::numeric_limits<quint64>::max() << quint64(1) << quint64(4096) << max
            << qint64(4096);
        // With a fragment of 2^63, one block still fits an unsigned number but is one more than
        // the signed maximum, and two blocks wrap to 0. Both must saturate, so checking for a
        // negative result alone would not do.
        QTest::newRow("just beyond signed range")
            << quint64(1) << quint64(2) << (quint64(max) + 1) << max << max;
    }
    void convertsBlocksToBytes()
    {
        QFETCH(quint64, blocks);
        QFETCH(quint64, available);
        QFETCH(quint64, fragment);
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        QCOMPARE(figuresFromBlocks(blocks, available, fragment), (StorageFigures{total, free}));
    }

    void readsTheLiveTableAndFigures()
    {
        const std::optional<std::string> text = readMountInfo();
        QVERIFY(text.has_value());
        const std::vector<MountRecord> records = parseMountInfo(*text);
        // The unfiltered records are searched, so the test also holds in a container whose root is
        // an overlay, a type that counts as hidden.
        QVERIFY(std::any_of(records.begin(), records.end(),
                            [](const MountRecord& r) { return r.mountPoint == "/"; }));
        const FiguresReading root = readStorageFigures("/");
        QVERIFY(root.figures.has_value());
        QVERIFY(root.figures->total > 0);
        // Unlike the total, the available figure may be 0, as on a full disk.
        QVERIFY(root.figures->available >= 0);
        QVERIFY(root.error.isEmpty());
    }

    void describesAFiguresFailure()
    {
        const FiguresReading reading = readStorageFigures("/no/such/mount point");
        QVERIFY(!reading.figures);
        // The message is the path, a colon and the system's error text, here the untranslated
        // English wording.
        QCOMPARE(reading.error, QStringLiteral("/no/such/mount point: No such file or directory"));
    }

    void unescapesUdevNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("DATA") << QByteArray("DATA");
        QTest::newRow("space") << QByteArray("My\\x20Stick") << QByteArray("My Stick");
        // A file name cannot contain a slash, so a label with one can only appear as a link name
        // in escaped form; hex 2F is 47, the slash.
        QTest::newRow("slash and upper hex") << QByteArray("a\\x2Fb") << QByteArray("a/b");
        QTest::newRow("not hex") << QByteArray("a\\xZZ") << QByteArray("a\\xZZ");
        QTest::newRow("cut off") << QByteArray("a\\x2") << QByteArray("a\\x2");
        // The literal is split because a hex escape takes in every hex digit that follows: "b" and
        // "e" would otherwise become part of \x9c.
        QTest::newRow("utf-8 stays") << QByteArray("\xc3\x9c"
                                                   "ber")
                                     << QByteArray("\xc3\x9c"
                                                   "ber");
    }
    void unescapesUdevNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, text);
        QCOMPARE(unescapeUdevName(name), text);
    }

    void readsAndMatchesDiskLinks()
    {
        // Stand-ins for device nodes: plain files, matched by their resolved path.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // symlink takes raw bytes, so the path is converted to the file system's encoding once and
        // reused.
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(QDir().mkpath(dir.filePath("by-label")));
        QFile(dir.filePath("sdb1")).open(QIODevice::WriteOnly);
        QFile(dir.filePath("sdc1")).open(QIODevice::WriteOnly);
        // A relative target counts from the link's own folder, so "../sdb1" leads from by-label to
        // sdb1 in the temporary folder. The next link uses an absolute target, and both forms must
        // resolve.
        QCOMPARE(::symlink("../sdb1", (root + "/by-label/My\\x20Stick").constData()), 0);
        QCOMPARE(::symlink((root + "/sdc1").constData(), (root + "/by-label/BACKUP").constData()),
                 0);
        QCOMPARE(::symlink("../gone", (root + "/by-label/Dangling").constData()), 0);

        const QList<DiskLink> links = readDiskLinks(root + "/by-label");
        QCOMPARE(links.size(), 2); // the dangling link has no device behind it
        // BACKUP was created second but is expected first, so the list is ordered by name and not
        // by creation.
        QCOMPARE(links[0].name, QByteArray("BACKUP"));
        QCOMPARE(links[1].name, QByteArray("My Stick"));
        QCOMPARE(links[1].target, root + "/sdb1");

        // The mount source may itself be a link (like /dev/mapper/x to /dev/dm-0).
        QCOMPARE(::symlink("sdb1", (root + "/mapper-stick").constData()), 0);
        // No link has device number 0:40, so the match must come from the path: mapper-stick
        // resolves to sdb1, the target of "My Stick".
        const MountDevice stick = mountDeviceOf(makedev(0, 40), root + "/mapper-stick");
        QCOMPARE(findDiskLink(links, stick), std::optional<QByteArray>("My Stick"));
        QCOMPARE(findDiskLink(links, mountDeviceOf(makedev(0, 41), "nas:/export")), std::nullopt);
        // by-uuid was never created here; a missing folder gives an empty list.
        QVERIFY(readDiskLinks(root + "/by-uuid").isEmpty());
    }

    void probeNamesAMountFromBothLinkFolders()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(QDir().mkpath(dir.filePath("disk/by-label")));
        QVERIFY(QDir().mkpath(dir.filePath("disk/by-uuid")));
        QFile(dir.filePath("sdb1")).open(QIODevice::WriteOnly);
        QCOMPARE(::symlink("../../sdb1", (root + "/disk/by-label/Holiday\\x20Photos").constData()),
                 0);
        QCOMPARE(::symlink("../../sdb1", (root + "/disk/by-uuid/1234-ABCD").constData()), 0);

        // The probe gets the parent folder and finds by-label and by-uuid below it.
        const SystemVolumeProbe probe(root + "/disk");
        MountRecord stick = record("/media/stick", "vfat");
        // Replaces the /dev/sda1 that record() fills in, so that the source leads to the same file
        // as both links.
        stick.source = (root + "/sdb1").toStdString();
        const DiskNames names = probe.diskNames(stick);
        QCOMPARE(names.label, std::optional<QByteArray>("Holiday Photos"));
        QCOMPARE(names.uuid, std::optional<QByteArray>("1234-ABCD"));
        // Only the source changes, and both names vanish, so neither may be a leftover from the
        // lookup before.
        stick.source = "other";
        QVERIFY(!probe.diskNames(stick).label && !probe.diskNames(stick).uuid);
    }

    void matchesDiskLinksByDeviceNumber()
    {
        const QList<DiskLink> links{{"SYSTEM", "/dev/nvme0n1p2", makedev(259, 2)},
                                    {"DATA", "/dev/sda1", makedev(8, 1)}};
        // With no source path and no source device number, only the mount's own number can match:
        // 8:1 belongs to DATA.
        MountDevice ext4{makedev(8, 1), {}, 0};
        QCOMPARE(findDiskLink(links, ext4), std::optional<QByteArray>("DATA"));
        // btrfs reports an anonymous device; its source device node still matches.
        MountDevice btrfs{makedev(0, 40), "/dev/dm-3", makedev(259, 2)};
        QCOMPARE(findDiskLink(links, btrfs), std::optional<QByteArray>("SYSTEM"));
        // A network mount has an anonymous number and no source device, and the empty values must
        // not match anything.
        MountDevice nfs{makedev(0, 52), {}, 0};
        QCOMPARE(findDiskLink(links, nfs), std::nullopt);
    }
};

// Runs the tests without an application object. The include after it supplies the code moc
// generates for a Q_OBJECT class declared in a .cpp file.
QTEST_APPLESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
