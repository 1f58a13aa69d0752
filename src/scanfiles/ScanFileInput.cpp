// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileInput.h"

#include <algorithm>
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

// What a file that is not a regular file is, for the message.
std::string notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a scan file";
    if (S_ISFIFO(mode))
        return "is a pipe (FIFO), not a scan file; only regular files are read";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a scan file; only regular files are read";
    return "is not a regular file; only regular files are read";
}

} // namespace

ScanFileInput::~ScanFileInput()
{
    if (m_file)
        gzclose_r(static_cast<gzFile>(m_file));
    if (m_plain >= 0)
        ::close(m_plain);
}

std::string ScanFileInput::open(const std::string& path)
{
    // Non-blocking, so that a pipe without a writer does not hold the open; only the file's
    // kind is looked at before the flag is dropped again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegular(status.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (m_progress)
        m_progress->bytesTotal.fetch_add(std::uint64_t(status.st_size));
    // A plain file is read as it is, piece by piece as asked, without zlib's buffer in
    // between: reading only the start of a file then reads only that. Like zlib, only the
    // first bytes tell whether it is compressed.
    unsigned char magic[2] = {};
    ssize_t got = 0;
    while ((got = ::pread(fd, magic, sizeof magic, 0)) < 0 && errno == EINTR) {
    }
    if (got < 0) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    if (got < 2 || magic[0] != 0x1f || magic[1] != 0x8b) {
        m_plain = fd;
        return {};
    }
    gzFile file = gzdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return "cannot read: out of memory";
    }
    gzbuffer(file, 1u << 17);
    m_file = file;
    m_compressed = true;
    return {};
}

long ScanFileInput::read(char* buffer, std::size_t capacity)
{
    if (m_progress && m_progress->cancel.load(std::memory_order_relaxed)) {
        m_problem = "reading was cancelled";
        return -1;
    }
    if (m_plain >= 0)
        return readPlain(buffer, capacity);
    auto* file = static_cast<gzFile>(m_file);
    const unsigned want = unsigned(std::min<std::size_t>(capacity, INT_MAX));
    const int count = gzread(file, buffer, want);
    if (m_progress) {
        const auto at = std::uint64_t(std::max<z_off_t>(gzoffset(file), 0));
        if (at > m_counted)
            m_progress->bytesRead.fetch_add(at - m_counted, std::memory_order_relaxed);
        m_counted = std::max(m_counted, at);
    }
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

long ScanFileInput::readPlain(char* buffer, std::size_t capacity)
{
    ssize_t count = 0;
    while ((count = ::read(m_plain, buffer, std::min<std::size_t>(capacity, INT_MAX))) < 0 &&
           errno == EINTR) {
    }
    if (count < 0) {
        m_problem = systemError(errno);
        return -1;
    }
    if (m_progress)
        m_progress->bytesRead.fetch_add(std::uint64_t(count), std::memory_order_relaxed);
    return long(count);
}
