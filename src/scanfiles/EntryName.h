// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one rule every reader of scan files applies to an entry's name (a last path
// component; the root's name is a path and exempt): a name that is empty, "." or "..", or
// holds '/' or NUL would lead elsewhere than into its folder once joined to it, so that an
// action on the entry (Delete) would act on another file. Thread-safe, pure.

// What is wrong with `name` as an entry's name ("is empty", "is not a file name", "holds
// \"/\"", "holds a NUL byte"), or nothing when it is a file name.
[[nodiscard]] std::optional<std::string_view> entryNameProblem(std::string_view name);

// The message for a refused name at `place` ("at byte 4096"; empty where the message's
// caller names the place): `entry name ".." at byte 4096 is not a file name`. The name is quoted
// with bytes outside printable ASCII escaped and cut at 64 bytes. `name` must be refused by
// entryNameProblem().
[[nodiscard]] std::string entryNameMessage(std::string_view name, std::string_view place);
