// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The readable one-line description of a failed system call on `path`:
// "<path>: <system error text>", e.g. "/srv/data: Permission denied". The error text is
// the C library's untranslated one, so lines read the same whatever the locale.
[[nodiscard]] std::string describeError(std::string_view path, int error);

// The line printed when a folder cannot be scanned: "Error getting folder contents: " +
// the description of `error` on `path`.
[[nodiscard]] std::string folderContentsError(std::string_view path, int error);
