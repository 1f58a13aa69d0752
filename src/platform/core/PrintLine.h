// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Writes one diagnostic line (text + line feed) to standard output. Thread-safe: stdio
// locks the stream, so lines from two threads never interleave within a line. Once a write
// has failed (the reader went away), later lines are dropped rather than retried.
void printLine(std::string_view text);
// The same for several pieces joined without separators.
void printLine(std::initializer_list<std::string_view> pieces);
// Hands the lines printed so far to the reader (at the end of a scan, and at exit).
void flushPrintedLines();

// A file name or path made fit for a line of its own: control bytes (0x01-0x1f, 0x7f) are
// written as \xHH, so no name can break a line or forge one; any other name is used as it
// is, without a copy.
class LineSafe
{
public:
    explicit LineSafe(std::string_view text);
    LineSafe(const LineSafe&) = delete; // the view may point into the object itself
    LineSafe& operator=(const LineSafe&) = delete;
    [[nodiscard]] std::string_view view() const { return m_view; }
    operator std::string_view() const { return m_view; } // NOLINT: used as a piece

private:
    std::string m_escaped;
    std::string_view m_view;
};
