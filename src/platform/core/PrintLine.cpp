// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintLine.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x01 && byte <= 0x1f) || byte == 0x7f;
}

} // namespace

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
    if (!std::ferror(stdout)) {
        for (std::string_view piece : pieces)
            std::fwrite(piece.data(), 1, piece.size(), stdout);
        std::fputc('\n', stdout);
    }
    funlockfile(stdout);
}

void flushPrintedLines()
{
    std::fflush(stdout);
}

LineSafe::LineSafe(std::string_view text) : m_view(text)
{
    if (std::none_of(text.cbegin(), text.cend(), isControlByte))
        return;
    static constexpr char hex[] = "0123456789abcdef";
    m_escaped.reserve(text.size() + 16);
    for (char c : text) {
        if (!isControlByte(c)) {
            m_escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        m_escaped += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
    }
    m_view = m_escaped;
}
