// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanError.h"

std::string folderContentsError(std::string_view path, int error)
{
    return "Error getting folder contents: " + describeError(path, error);
}
