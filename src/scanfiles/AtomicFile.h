// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

// Writes the file `path` so that it is never seen half-written: `write` fills a new
// temporary file beside it, which is then flushed, synced to the disk and renamed over it
// (and the folder synced). On any failure the temporary file is removed and whatever was
// there before stays as it was.
//
// The file keeps what the user set:
// - A file replaced passes on its permissions (set-ID and sticky bits included), owner and
//   group to the new one, as far as this process may give them: an owner or group it may
//   not give stays the process's, and the set-user-ID or set-group-ID bit that went with it
//   is dropped. A new file gets 0666 less the umask.
// - A symbolic link, or a chain of them, is written through: the temporary file is made
//   beside the file the links end at, which is replaced, and the links stay. A link that
//   leads nowhere gets the file it names created, as a shell's `>` or cp would. A link in a
//   shared sticky folder (/tmp) that belongs neither to this user nor to the folder's owner
//   is not followed, as the kernel refuses to follow it for an open.
// - A folder, pipe, socket or device is refused ("PATH is a pipe, not a regular file"),
//   without opening it, so a pipe nobody reads never blocks the writer. Two exceptions are
//   written straight into: a name for one of this process's open files (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N, a shell's process substitution), which writes into that
//   open file as writing to the descriptor would, neither truncating nor replacing it; and
//   the null device, for a run whose output is not wanted.
//
// `write` returns false when it failed, with errno telling why; an exception it throws passes
// through, with the temporary file removed and any file at `path` left as it was. A file
// that is replaced or created is open for reading too, for a writer that moves what it wrote.
// Returns an empty text on success, otherwise "<path>: <reason>" (a path reached through a
// link names the file it leads to as well). Any thread.
[[nodiscard]] std::string writeFileAtomically(const std::string& path,
                                              const std::function<bool(std::FILE*)>& write);

// From now on, SIGTERM, SIGINT and SIGHUP remove the temporary file of a write in progress
// before they end the process as they would have, so that no half-written hidden file is
// left beside `path`. For a program that writes one file at a time (dunmarrow-scan); call
// once, early, from the main thread. Replaces those signals' handlers.
void removeTemporaryFilesOnSignals();

// What a file that is not a regular file is ("a folder", "a pipe", "a socket", "a device"),
// for the message that refuses it.
[[nodiscard]] const char* notRegularKindOf(mode_t mode);
