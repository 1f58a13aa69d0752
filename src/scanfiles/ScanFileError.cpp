// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileError.h"

// Builds the text from whichever parts are set: without a line just the problem, otherwise the
// place followed by the problem or, without one, by what was expected and found.
std::string ScanFileError::message() const
{
    std::string text = file.empty() ? "" : file + ": ";
    if (line == 0)
        return text + problem;
    text += "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
            std::to_string(offset) + (compressed ? " of the uncompressed text" : "") + ")";
    if (!problem.empty())
        return text + ": " + problem;
    text += ": expected " + expected;
    if (!found.empty())
        text += ", found " + found;
    return text;
}
