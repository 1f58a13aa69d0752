// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <string_view>

// A lasting reference to a folder chosen by the user, kept as bytes between runs. It holds
// the folder's path and what identifies the folder behind it (its file handle where the
// file system gives one, otherwise its inode and birth time), so that a folder deleted and
// made anew under the same path is told apart from the one the user chose.
//
// The byte layout is versioned; a record from a newer format, or damaged or truncated
// bytes, resolve to a failure with a readable description, never to a crash.
// Any thread; no state is kept between calls.

// create(): the record, or why none could be made (`error` empty on success).
struct FolderReferenceCreation
{
    QByteArray bytes;
    std::string error;
};

// resolve(): the folder's path and whether it still is the same folder, or why the
// record cannot be followed at all (`error` empty on success).
struct FolderReferenceResolution
{
    std::string path;
    bool stale = false;
    std::string error;
};

// `path` is the folder's absolute path as raw bytes.
[[nodiscard]] FolderReferenceCreation createFolderReference(std::string_view path);
[[nodiscard]] FolderReferenceResolution resolveFolderReference(QByteArrayView bytes);
// True when this process may list the folder and enter it.
[[nodiscard]] bool startAccessingFolder(std::string_view path);
