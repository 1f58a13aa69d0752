// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// All entries of one folder (without "." and ".."), read completely with getdents64 and
// kept in listing order as compact records: the walk can then close the folder's
// descriptor while it is deep below it, and reopen it later without losing its place.
// Record layout: d_type (1 byte), name length (2 bytes), name bytes, NUL.
// Not thread-safe, except that entryAt() may run on several threads at once while nothing
// changes the listing.
class DirectoryListing
{
public:
    struct Entry
    {
        std::string_view name;  // name.data() is NUL-terminated
        unsigned char type = 0; // DT_* as the file system reported it
    };

    // Replaces the contents with the entries of the open folder `fd`, reading through
    // `scratch` (any size above a few hundred bytes). Returns 0, or the errno of the failure.
    [[nodiscard]] int read(int fd, std::vector<char>& scratch);

    [[nodiscard]] bool atEnd() const { return m_position >= m_bytes.size(); }
    // How many entries the listing holds.
    [[nodiscard]] std::size_t size() const { return m_count; }
    // The next entry; only valid while !atEnd(). The view lives as long as the listing.
    [[nodiscard]] Entry next();

    // Starts next() at the first entry again.
    void rewind() { m_position = 0; }
    // Where next() reads now; the entry at `position`, which moves on to the next one.
    [[nodiscard]] std::size_t position() const { return m_position; }
    [[nodiscard]] Entry entryAt(std::size_t& position) const;

    // Empties the listing and gives back its memory when a big folder made it large.
    void clear();

private:
    void append(const char* records, std::size_t length);

    std::vector<char> m_bytes;
    std::size_t m_position = 0;
    std::size_t m_count = 0;
};
