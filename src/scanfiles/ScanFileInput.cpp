// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileInput.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

std::string systemError(int error)
{
    const char* text = strerrordesc_np(error);
    return text ? text : "Unknown error";
}

} // namespace

ScanFileInput::~ScanFileInput()
{
    if (m_file)
        gzclose_r(static_cast<gzFile>(m_file));
}

std::string ScanFileInput::open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return "is a folder, not a scan file";
    }
    gzFile file = gzdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return "cannot read: out of memory";
    }
    gzbuffer(file, 1u << 17);
    m_file = file;
    return {};
}

long ScanFileInput::read(char* buffer, std::size_t capacity)
{
    auto* file = static_cast<gzFile>(m_file);
    const unsigned want = unsigned(std::min<std::size_t>(capacity, INT_MAX));
    const int count = gzread(file, buffer, want);
    // gzdirect is settled once the first bytes have been looked at.
    m_compressed = gzdirect(file) == 0;
    // Bytes read before a failure are handed out first; the failure stays and is reported
    // by the next call, so its place in the text is exact.
    if (count > 0)
        return count;
    int code = Z_OK;
    const char* text = gzerror(file, &code);
    if (count < 0 || (code != Z_OK && code != Z_STREAM_END)) {
        // zlib puts "<fd:N>: " before its text; the file is named elsewhere.
        const std::string_view detail(text);
        const std::size_t colon = detail.find(": ");
        m_problem = code == Z_ERRNO
                        ? systemError(errno)
                        : "damaged compressed data: " + std::string(colon == std::string_view::npos
                                                                        ? detail
                                                                        : detail.substr(colon + 2));
        return -1;
    }
    return count;
}
