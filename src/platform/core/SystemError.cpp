// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemError.h"

#include <string.h>

// Looks up the text for an error number and puts a path in front.
std::string systemErrorText(int error)
{
    // Null for a number without a text: 9999 then gives "Unknown error 9999".
    const char* text = strerrordesc_np(error);
    return text ? text : "Unknown error " + std::to_string(error);
}

std::string describeError(std::string_view path, int error)
{
    std::string line(path);
    line += ": ";
    line += systemErrorText(error);
    return line;
}
