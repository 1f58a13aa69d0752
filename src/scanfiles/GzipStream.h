// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>

// Runs `write` on a stream that gzip-compresses what it is given into `out`, so that every
// writer of plain text can write a compressed file. True when `write` succeeded and the
// compressed bytes reached `out` in full (flushed, not synced); otherwise errno tells why.
// The stream passed to `write` has no file descriptor (fileno() gives -1) and is closed
// here; `out` stays open. Not thread-safe: one caller per `out`.
[[nodiscard]] bool writeGzipped(std::FILE* out, const std::function<bool(std::FILE*)>& write);
