// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Why a scan file could not be read, with the place in it when the content was at fault.
// Positions count the (uncompressed) text: lines and columns from 1, columns in bytes,
// the byte offset from 0.
struct ScanFileError
{
    std::string file;       // the path as given
    std::string expected;   // what should have been there, e.g. "',' or ']'"
    std::string found;      // what was there instead, e.g. "end of file"; may be empty
    std::string problem;    // a failure without a place, e.g. "Permission denied"
    std::uint64_t line = 0; // 0: no place (problem is set)
    std::uint64_t column = 0;
    std::uint64_t offset = 0;
    bool compressed = false; // positions are in the uncompressed text

    // One line: "FILE: line 3, column 17 (byte 52): expected ',' or ']', found end of
    // file", or "FILE: Permission denied".
    [[nodiscard]] std::string message() const;
};
