// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryListing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/types.h>

namespace {

// Reads a folder through getdents64 and repacks the kernel's records into one byte buffer. read()
// empties the listing, then has append() add each chunk until the kernel reports the end.
// entryAt() decodes what append() wrote, so the two must change together.
constexpr std::size_t kKeptCapacity = 64 * 1024;

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

int DirectoryListing::read(int fd, std::vector<char>& scratch)
{
    clear();
    for (;;) {
        const ssize_t length = ::getdents64(fd, scratch.data(), scratch.size());
        if (length == 0)
            return 0;
        if (length < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because clear() may free memory and so change errno.
            const int error = errno;
            clear();
            return error;
        }
        append(scratch.data(), std::size_t(length));
    }
}

void DirectoryListing::append(const char* records, std::size_t length)
{
    for (std::size_t offset = 0; offset < length;) {
        const auto* record = reinterpret_cast<const struct dirent64*>(records + offset);
        // Moves on before the skip below, or a dot entry would loop forever.
        offset += record->d_reclen;
        if (isDotOrDotDot(record->d_name))
            continue;
        const std::size_t nameLength = std::strlen(record->d_name);
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + 3 + nameLength + 1);
        char* out = m_bytes.data() + at;
        out[0] = char(record->d_type);
        // Low byte first: a length of 300 is stored as 44 and 1, which entryAt() joins as 44 +
        // 256.
        out[1] = char(nameLength & 0xff);
        out[2] = char(nameLength >> 8);
        std::memcpy(out + 3, record->d_name, nameLength + 1);
        ++m_count;
    }
}

DirectoryListing::Entry DirectoryListing::next()
{
    return entryAt(m_position);
}

DirectoryListing::Entry DirectoryListing::entryAt(std::size_t& position) const
{
    const char* record = m_bytes.data() + position;
    // Through uint8_t, since plain char may be signed and a byte of 200 would widen to a huge
    // length.
    const std::size_t nameLength =
        std::size_t(std::uint8_t(record[1])) | (std::size_t(std::uint8_t(record[2])) << 8);
    position += 3 + nameLength + 1;
    return {std::string_view(record + 3, nameLength), static_cast<unsigned char>(record[0])};
}

void DirectoryListing::clear()
{
    m_position = 0;
    m_count = 0;
    // A vector's own clear() keeps its capacity; swapping with an empty one frees it.
    if (m_bytes.capacity() > kKeptCapacity)
        std::vector<char>().swap(m_bytes);
    else
        m_bytes.clear();
}
