// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileEntry.h"
#include "ScanFileError.h"
#include "ScanFileInput.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reads ncdu's JSON export, [major, minor, {metadata}, [root folder ...]], streaming:
// the text passes through a fixed buffer and each entry is handed to the events as soon
// as its information object is read. No recursion: folder nesting is a counter and
// skipped values keep one byte per level, so any depth that fits the file is read.
//
// Accepts major version 1 with any minor version and ignores keys it does not know.
// Names are bytes: raw bytes (also invalid UTF-8) are kept as they are; escapes are
// JSON's, \uXXXX giving the UTF-8 of the code point, so ncdu's \u00XX for a control byte
// gives that byte. Rejects, with the place and what was expected: other shapes, another
// major version, numbers that are negative, fractional or too large, lone surrogate
// escapes, a NUL in a name, names over 65535 bytes, and anything after the end; also
// entry names that would lead out of their folder (empty, ".", "..", holding "/"), and an
// empty root path.
// Not thread-safe; one reader reads one file once.
class NcduJsonReader
{
public:
    static constexpr std::size_t kMaxName = 65535;

    NcduJsonReader(ScanFileInput& input, std::string file);
    ~NcduJsonReader();
    NcduJsonReader(const NcduJsonReader&) = delete;
    NcduJsonReader& operator=(const NcduJsonReader&) = delete;

    // Reads the whole file into `events`; the error when it is not a valid export. After
    // an error the events may have received part of the content.
    [[nodiscard]] std::optional<ScanFileError> read(ScanFileEvents& events);

private:
    class Parser;
    ScanFileInput& m_input;
    std::string m_file;
};
