// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes the file `path` so that it is never seen half-written: `write` fills a new
// temporary file in the same folder, which is then flushed, synced to the disk and renamed
// over `path` (and the folder synced). On any failure the temporary file is removed and
// whatever `path` held before stays as it was. The new file gets the permissions a newly
// created file would get (0666 less the umask). If `path` is a symbolic link, the link is
// replaced, not its target. A `path` that is, or links to, a device, pipe or socket
// (/dev/null, /dev/stdout, a shell's process substitution) is written straight into:
// replacing it would put a plain file where the device was, or fail.
// `write` returns false when it failed, with errno telling why. The new file is open for
// reading too, for a writer that moves what it wrote.
// Returns an empty text on success, otherwise "<path>: <reason>". Any thread.
[[nodiscard]] std::string writeFileAtomically(const std::string& path,
                                              const std::function<bool(std::FILE*)>& write);

// From now on, SIGTERM, SIGINT and SIGHUP remove the temporary file of a write in progress
// before they end the process as they would have, so that no half-written hidden file is
// left beside `path`. For a program that writes one file at a time (dunmarrow-scan); call
// once, early, from the main thread. Replaces those signals' handlers.
void removeTemporaryFilesOnSignals();
