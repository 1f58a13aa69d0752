// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemFacts.h"

#include "FormatBytes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The exact count too where the short form rounds.
QString bytesText(std::int64_t bytes)
{
    const QString text = QString::fromStdString(formatBytes(bytes));
    // 999 stays in the short form alone, while 1000 and above also get the exact count in the
    // locale's digits.
    if (bytes < 1000)
        return text;
    return text + QStringLiteral(" (%1 B)").arg(QLocale().toString(qint64(bytes)));
}

QString numberText(std::int64_t number)
{
    // No digit grouping, unlike the byte counts: device 2049 reads "2049", not "2,049".
    return QString::number(number);
}

// The result keeps modification times to the day (UTC), so they are compared and shown so.
QString dayText(std::int64_t seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date(),
                              QLocale::ShortFormat);
}

std::int64_t dayStart(std::int64_t seconds)
{
    // Sends a time from the disk through the same day number as a recorded one, so two times on
    // one day compare equal.
    return ModifiedDay::toSeconds(ModifiedDay::fromSeconds(seconds));
}

// The figures compared, in the order they are shown. A new figure is one more line.
struct ComparedFigure
{
    // Source text, only marked for translation here; differences() looks it up under the same
    // "ItemFacts" context, which has to match.
    const char* what;
    std::optional<std::int64_t> ItemFacts::*field;
    QString (*text)(std::int64_t);
};
constexpr ComparedFigure kCompared[] = {
    {QT_TRANSLATE_NOOP("ItemFacts", "size"), &ItemFacts::length, &bytesText},
    {QT_TRANSLATE_NOOP("ItemFacts", "allocated size"), &ItemFacts::allocated, &bytesText},
    {QT_TRANSLATE_NOOP("ItemFacts", "device"), &ItemFacts::device, &numberText},
    {QT_TRANSLATE_NOOP("ItemFacts", "inode"), &ItemFacts::inode, &numberText},
    {QT_TRANSLATE_NOOP("ItemFacts", "modified"), &ItemFacts::modified, &dayText},
};

ItemFacts factsOf(const struct stat& status)
{
    ItemFacts facts;
    facts.kind = S_ISDIR(status.st_mode)   ? ItemFacts::Kind::Folder
                 : S_ISREG(status.st_mode) ? ItemFacts::Kind::File
                                           : ItemFacts::Kind::Other;
    // Folders and special files keep both sizes empty, as in recordedFacts(), so differences()
    // skips them.
    if (facts.kind == ItemFacts::Kind::File) {
        facts.length = std::int64_t(status.st_size);
        // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are
        // 4096 bytes.
        facts.allocated = std::int64_t(status.st_blocks) * 512;
    }
    facts.device = std::int64_t(status.st_dev);
    // Inode and device numbers are unsigned; recordedFacts() casts them the same way, so even
    // values that turn negative still compare equal.
    facts.inode = std::int64_t(status.st_ino);
    facts.modified = dayStart(std::int64_t(status.st_mtime));
    return facts;
}

ItemFacts failed(int error)
{
    ItemFacts facts;
    // ENOENT is an ordinary answer, the item is not there, so it leaves no error; others such as
    // EACCES are kept.
    facts.error = error == ENOENT ? 0 : error;
    return facts;
}

} // namespace

// Fills in just what the tree holds. A field left empty means "not known", and differences() then
// passes over it.
ItemFacts recordedFacts(const FolderTree& tree, std::uint32_t index)
{
    const FolderNode& node = tree.node(index);
    ItemFacts facts;
    if (const std::uint16_t day = tree.modifiedDay(node); day != ModifiedDay::kUnknown)
        facts.modified = ModifiedDay::toSeconds(day);
    if (node.isFolder()) {
        facts.kind = ItemFacts::Kind::Folder;
        // Without a device from the tree the field stays empty, so a folder's device is compared
        // only where one was recorded.
        if (const std::optional<std::uint64_t> device = tree.otherDevice(node))
            facts.device = std::int64_t(*device);
        return facts;
    }
    facts.kind =
        node.flags() & FolderNode::kNotRegular ? ItemFacts::Kind::Other : ItemFacts::Kind::File;
    if (facts.kind == ItemFacts::Kind::File) {
        const EntryFigures figures = tree.ownFigures(node);
        // Only the measure the scan counted is recorded. In a disk usage tree a 100-byte file
        // occupying 4096 bytes gets allocated = 4096 and no length.
        if (tree.countsDiskUsage())
            facts.allocated = figures.disk;
        else
            facts.length = figures.apparent;
    }
    // Device and inode are known for a non-folder only through its hard link record; without one,
    // a replaced file shows up by kind, size or day.
    if (const std::optional<HardLink> link = tree.hardLink(node)) {
        facts.device = std::int64_t(link->device);
        facts.inode = std::int64_t(link->inode);
    }
    return facts;
}

ItemFacts factsOnDisk(const QByteArray& path)
{
    // AT_FDCWD resolves a relative path from the working directory; an absolute path ignores it.
    return factsOnDisk(AT_FDCWD, path.constData());
}

ItemFacts factsOnDisk(int folderFd, const char* name)
{
    struct stat status
    {
    };
    // A link as the last part of the name is measured itself and so becomes Other; links in
    // earlier parts are still followed.
    if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    return factsOf(status);
}

QString kindText(ItemFacts::Kind kind)
{
    // There is no default case, so compilers that check enum switches can point out a new kind
    // left without a text.
    switch (kind) {
    case ItemFacts::Kind::Missing:
        return QCoreApplication::translate("ItemFacts", "not there");
    case ItemFacts::Kind::Folder:
        return QCoreApplication::translate("ItemFacts", "a folder");
    case ItemFacts::Kind::File:
        return QCoreApplication::translate("ItemFacts", "a file");
    case ItemFacts::Kind::Other:
        return QCoreApplication::translate("ItemFacts", "a link or special file");
    }
    return {};
}

// An empty list means that nothing known on both sides differs, not that the items are proven
// identical. trash() also calls this with two readings from the disk, where device and inode
// reveal another item under the same name.
std::vector<FactDifference> differences(const ItemFacts& recorded, const ItemFacts& now)
{
    std::vector<FactDifference> found;
    if (recorded.kind != now.kind)
        found.push_back({QCoreApplication::translate("ItemFacts", "kind"), kindText(recorded.kind),
                         kindText(now.kind)});
    for (const ComparedFigure& figure : kCompared) {
        const std::optional<std::int64_t>& before = recorded.*figure.field;
        const std::optional<std::int64_t>& after = now.*figure.field;
        // With length 1500 and no allocated size recorded, a reading of 1500 and 4096 gives no
        // difference; a reading of 1600 gives one, for the size.
        if (before && after && *before != *after)
            found.push_back({QCoreApplication::translate("ItemFacts", figure.what),
                             figure.text(*before), figure.text(*after)});
    }
    return found;
}
