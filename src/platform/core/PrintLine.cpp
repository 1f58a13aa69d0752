// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintLine.h"

#include <cstdio>

void printLine(std::string_view text) { printLine({text}); }

void printLine(std::initializer_list<std::string_view> pieces)
{
    flockfile(stdout);
    for (std::string_view piece : pieces)
        fwrite_unlocked(piece.data(), 1, piece.size(), stdout);
    putc_unlocked('\n', stdout);
    funlockfile(stdout);
}
