// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Writes one diagnostic line (text + line feed) to standard output. Thread-safe: stdio
// locks the stream, so lines from two threads never interleave within a line.
void printLine(std::string_view text);
// The same for several pieces joined without separators.
void printLine(std::initializer_list<std::string_view> pieces);
