// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// Writes a scan result in ncdu's JSON export format, version 1.2:
//   [1,2,{"progname":...,"progver":...,"timestamp":...},
//   [{"name":"<root path>"},{"name":"file","asize":N},[{"name":"folder"},...]]]
// A folder is an array whose first element is its own object; it carries no size of its
// own, since a folder's own entry adds nothing to the totals. Names are the raw bytes,
// escaped as ncdu escapes them, so that any name survives a round trip through ncdu.
// The tree is walked without recursion, through a large buffer, with no allocation per
// entry. Not thread-safe.
class NcduJsonWriter
{
public:
    explicit NcduJsonWriter(std::FILE* out);

    // Writes the whole document; false when writing failed (errno tells why).
    [[nodiscard]] bool write(const FolderTree& tree, std::string_view rootPath,
                             std::int64_t timestamp);

private:
    void writeHeader(std::int64_t timestamp);
    void writeEntry(const FolderNode& node, std::string_view name);
    void put(char c)
    {
        if (m_used == m_buffer.size())
            flush();
        m_buffer[m_used++] = c;
    }
    void put(std::string_view text)
    {
        if (text.size() > m_buffer.size() - m_used)
            return putInPieces(text);
        std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    void putInPieces(std::string_view text);
    void putEscaped(std::string_view text);
    void putNumber(std::int64_t value);
    void flush();

    std::FILE* m_out;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    bool m_failed = false;
};
