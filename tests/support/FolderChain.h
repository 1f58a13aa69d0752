// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes `top` and a chain of `depth` folders "d" below it, with a file "f" of 100 bytes in
// every `fileEvery`th (top's own included), each made relative to the one above, so depth
// and path length are not limited. False when the disk refused.
inline bool makeFolderChain(const QByteArray& top, int depth, int fileEvery)
{
    if (::mkdir(top.constData(), 0755) != 0)
        return false;
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        if (level % fileEvery == 0) {
            const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            const bool written = file >= 0 && ::write(file, QByteArray(100, 'x'), 100) == 100;
            if (file >= 0)
                ::close(file);
            if (!written)
                break;
        }
        const int next = ::mkdirat(fd, "d", 0755) == 0
                             ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        ::close(fd);
        fd = next;
    }
    return fd >= 0 && ::close(fd) == 0;
}
