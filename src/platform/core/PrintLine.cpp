// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintLine.h"

#include <cstdio>

void printLine(std::string_view text)
{
    printLine({text});
}

void printLine(std::initializer_list<std::string_view> pieces)
{
    // The locking calls rather than the _unlocked ones: the lock is recursive, so they cost
    // little more, and ThreadSanitizer cannot see the inline buffer writes of the latter
    // as ordered by flockfile.
    flockfile(stdout);
    for (std::string_view piece : pieces)
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    std::fputc('\n', stdout);
    funlockfile(stdout);
}
