// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanError.h"

#include <string.h>

std::string describeError(std::string_view path, int error)
{
    // strerrordesc_np is thread-safe and never localised, unlike strerror.
    const char* text = strerrordesc_np(error);
    std::string line(path);
    line += ": ";
    line += text ? text : "Unknown error";
    return line;
}

std::string folderContentsError(std::string_view path, int error)
{
    return "Error getting folder contents: " + describeError(path, error);
}
