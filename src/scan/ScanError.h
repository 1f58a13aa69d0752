// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SystemError.h"

#include <string>
#include <string_view>

// The line printed when a folder cannot be scanned: "Error getting folder contents: " +
// the description of `error` on `path`.
[[nodiscard]] std::string folderContentsError(std::string_view path, int error);
