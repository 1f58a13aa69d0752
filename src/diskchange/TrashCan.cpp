// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrashCan.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <algorithm>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The top folder of the volume that holds `path`: the last folder up the way on its device.
QByteArray volumeTop(const QByteArray& path, dev_t device)
{
    // Climbs while the parent is on `device`: for /mnt/usb/a/b on a volume mounted at /mnt/usb, it
    // passes /mnt/usb/a, reaches /mnt/usb and stops because /mnt is on another device. A parent
    // that cannot be read ends the climb as well.
    QByteArray top = path;
    while (top.size() > 1) {
        const qsizetype slash = top.lastIndexOf('/');
        // For "/a" the slash is at 0 and left(0) would be empty, so the root is named outright.
        const QByteArray parent = slash <= 0 ? QByteArray("/") : top.left(slash);
        struct stat status
        {
        };
        if (::stat(parent.constData(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// A volume's shared ".Trash" serves when it is a sticky folder and not a link.
bool sharedTrashServes(const QByteArray& top)
{
    struct stat status
    {
    };
    // A top of "/" already ends in a slash and gets no second one.
    const QByteArray shared = top + (top.endsWith('/') ? "" : "/") + ".Trash";
    return ::lstat(shared.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & S_ISVTX);
}

bool allDigits(const QByteArray& text)
{
    // all_of is true for an empty range, so emptiness is ruled out first: ".Trash-" with nothing
    // after it is no trash folder.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool isInTrash(const QByteArray& path)
{
    const QByteArray homeTrash = QByteArray(g_get_user_data_dir()) + "/Trash";
    // The slash is part of the prefix, so a sibling such as "Trash2" does not match.
    if (path == homeTrash || path.startsWith(homeTrash + '/'))
        return true;
    const QList<QByteArray> parts = path.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // mid(7) skips ".Trash-", so ".Trash-1000" leaves "1000". The digits are not compared with
        // the current user's id: another user's trash counts too.
        if (parts[i].startsWith(".Trash-") && allDigits(parts[i].mid(7)))
            return true;
        // A bare ".Trash", or one followed by a name that is not a number, is not taken for a
        // trash folder.
        if (parts[i] == ".Trash" && i + 1 < parts.size() && allDigits(parts[i + 1]))
            return true;
    }
    return false;
}

TrashPlace trashPlaceFor(const QByteArray& path)
{
    TrashPlace place;
    struct stat item
    {
    };
    struct stat home
    {
    };
    const QByteArray homeTrash = QByteArray(g_get_user_data_dir()) + "/Trash";
    // lstat judges a link by where the link itself lies, not its target. When either call fails,
    // the home trash is the answer, with otherVolume left false.
    if (::lstat(path.constData(), &item) != 0 || ::stat(g_get_home_dir(), &home) != 0 ||
        item.st_dev == home.st_dev) {
        place.folder = QFile::decodeName(homeTrash);
        return place;
    }
    const QByteArray top = volumeTop(path, item.st_dev);
    const QByteArray base = top + (top.endsWith('/') ? "" : "/");
    const QByteArray uid = QByteArray::number(::getuid());
    place.otherVolume = true;
    place.volume = QFile::decodeName(top);
    // For user 1000 and /mnt/usb this gives /mnt/usb/.Trash/1000 when the shared folder serves,
    // else /mnt/usb/.Trash-1000. The folder is only named here, not created.
    place.folder =
        QFile::decodeName(sharedTrashServes(top) ? base + ".Trash/" + uid : base + ".Trash-" + uid);
    return place;
}

TrashOutcome moveToTrash(const QByteArray& path)
{
    TrashOutcome outcome;
    GFile* file = g_file_new_for_path(path.constData());
    GError* error = nullptr;
    if (g_file_trash(file, nullptr, &error)) {
        outcome.result = TrashOutcome::Result::Done;
    } else {
        const bool noTrash = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED);
        // A full volume makes the trash fail too (no room for its record); say that, since
        // deleting is then the way to free space.
        struct statvfs volume
        {
        };
        // f_bavail counts the blocks open to unprivileged users, so a volume with only reserved
        // space left is full too. This also catches a full volume when GIO reports some other
        // error.
        const bool full = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NO_SPACE) ||
                          (::statvfs(path.constData(), &volume) == 0 && volume.f_bavail == 0);
        outcome.result = noTrash ? TrashOutcome::Result::NoTrash : TrashOutcome::Result::Failed;
        // The text is chosen apart from the result, and fullness comes first: a full volume that
        // GIO reports as unsupported gives NoTrash with the sentence about space. The message must
        // be copied before the error is freed.
        outcome.why =
            full ? QCoreApplication::translate(
                       "TrashCan", "Its volume is full: the trash has no room there for the "
                                   "record of where it came from.")
            : noTrash ? QCoreApplication::translate(
                            "TrashCan", "No trash can take it on its volume: the volume has no "
                                        "trash this user may use, and none can be made there.")
                      : QString::fromUtf8(error->message);
        g_error_free(error);
    }
    g_object_unref(file);
    return outcome;
}
