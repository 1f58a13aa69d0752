// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The one way a failed system call becomes text. The text is the C library's untranslated
// one ("Permission denied"), so printed lines and messages read the same whatever the
// locale, and it is thread-safe (unlike strerror).
[[nodiscard]] std::string systemErrorText(int error);

// "<path>: <system error text>", e.g. "/srv/data: Permission denied".
[[nodiscard]] std::string describeError(std::string_view path, int error);
