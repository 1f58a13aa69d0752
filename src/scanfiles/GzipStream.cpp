// SPDX-License-Identifier: GPL-3.0-or-later
#include "GzipStream.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <zlib.h>

namespace {

// A deflate stream in gzip's wrapping, fed through fopencookie(); its output goes to `out`.
struct GzipCookie
{
    std::FILE* out = nullptr;
    z_stream zlib{};
    bool failed = false;
    unsigned char buffer[1 << 16];

    // Compresses `length` bytes of `data` (none with Z_FINISH), writing full buffers out.
    bool deflateInto(const char* data, std::size_t length, int flush)
    {
        zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zlib.avail_in = uInt(length);
        int status = Z_OK;
        do {
            zlib.next_out = buffer;
            zlib.avail_out = sizeof buffer;
            status = deflate(&zlib, flush);
            if (status == Z_STREAM_ERROR)
                return fail(EIO);
            const std::size_t produced = sizeof buffer - zlib.avail_out;
            if (produced != 0 && std::fwrite(buffer, 1, produced, out) != produced)
                return fail(errno ? errno : EIO);
        } while (zlib.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }
    bool fail(int error)
    {
        failed = true;
        errno = error;
        return false;
    }
};

ssize_t writeCookie(void* cookie, const char* data, std::size_t length)
{
    auto* gzip = static_cast<GzipCookie*>(cookie);
    // The stream hands over at most its buffer at a time, far below uInt's range.
    if (gzip->failed || !gzip->deflateInto(data, length, Z_NO_FLUSH))
        return -1;
    return ssize_t(length);
}

} // namespace

bool writeGzipped(std::FILE* out, const std::function<bool(std::FILE*)>& write)
{
    auto gzip = std::make_unique<GzipCookie>();
    gzip->out = out;
    // 15 window bits plus 16: gzip's header and trailer rather than zlib's.
    if (deflateInit2(&gzip->zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        errno = ENOMEM;
        return false;
    }
    cookie_io_functions_t functions{};
    functions.write = writeCookie;
    std::FILE* stream = ::fopencookie(gzip.get(), "w", functions);
    bool ok = stream && write(stream);
    int error = errno;
    if (stream && std::fclose(stream) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !gzip->deflateInto(nullptr, 0, Z_FINISH)) {
        ok = false;
        error = errno;
    }
    if (ok && std::fflush(out) != 0) {
        ok = false;
        error = errno;
    }
    deflateEnd(&gzip->zlib);
    errno = error;
    return ok && !gzip->failed;
}
