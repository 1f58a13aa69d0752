// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The freedesktop trash, as GIO implements it for the desktops: the home trash for items
// on the home folder's volume, a volume's own ".Trash-UID" (or ".Trash/UID") for items on
// other volumes; names are escaped in the info file, so any name can be restored.
// Every function may block on the file system: never on the GUI thread. Any other thread.

// Where an item would go.
struct TrashPlace
{
    QString folder;           // the trash folder
    bool otherVolume = false; // a volume's own trash: the space returns only when emptied
    QString volume;           // that volume's top folder
};

// The trash that takes the item at `path` (an absolute path).
[[nodiscard]] TrashPlace trashPlaceFor(const QByteArray& path);

struct TrashOutcome
{
    enum class Result
    {
        Done,
        NoTrash, // no trash can take it on its volume
        Failed,
    };
    Result result = Result::Failed;
    QString why; // for NoTrash and Failed
};

// Whether `path` (absolute) is a trash folder or lies inside one: the home trash, a volume's
// ".Trash-UID" or ".Trash/UID". What is there can only be deleted: trashing it again would
// lose the record of where it came from. Reads nothing from the disk.
[[nodiscard]] bool isInTrash(const QByteArray& path);

// Moves the item at `path` to its trash.
[[nodiscard]] TrashOutcome moveToTrash(const QByteArray& path);
