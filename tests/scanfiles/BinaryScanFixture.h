// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BinaryScanReader.h"
#include "NcduJsonWriter.h"
#include "ScanFileFixture.h"

#include <cstdio>
#include <functional>
#include <memory>

// Binary scan files made in memory from the trees of small exports, and an export that
// holds every kind of record: hard links, a read error, another device, a device file,
// names that are not UTF-8, dates, a size beyond 4 GiB and nesting.
namespace BinaryScanFixture {

inline QByteArray everyKindExport(bool stopped = false)
{
    return QByteArray("[1,2,{\"progname\":\"dunmarrow-scan\",\"timestamp\":1700000000,"
                      "\"dunmarrow\":{\"total\":1,\"follow-symlinks\":false,"
                      "\"hard-links-once\":true,\"disk-usage\":false,\"one-file-system\":true,") +
           (stopped ? "\"stopped\":true," : "") +
           "\"exclude\":[\"*.o\"]}},\n"
           "[{\"name\":\"/srv/root\",\"asize\":4096,\"dsize\":4096,\"mtime\":1700000000},\n"
           "{\"name\":\"plain\",\"asize\":10,\"dsize\":4096,\"mtime\":1600000000},\n"
           "{\"name\":\"hard1\",\"asize\":5,\"dsize\":4096,\"ino\":77,\"nlink\":2,"
           "\"hlnkc\":true},\n"
           "[{\"name\":\"mnt\",\"asize\":4096,\"dsize\":4096,\"dev\":99},\n"
           "{\"name\":\"hard2\",\"asize\":5,\"dsize\":4096,\"ino\":77,\"nlink\":2,"
           "\"hlnkc\":true},\n"
           "{\"name\":\"x\",\"asize\":1,\"dsize\":0}],\n"
           "[{\"name\":\"locked\",\"asize\":4096,\"dsize\":4096,\"read_error\":true}],\n"
           "{\"name\":\"lat\xe9\xff\",\"asize\":3,\"dsize\":512},\n"
           "{\"name\":\"ctl\\u0001\",\"asize\":0,\"dsize\":0,\"notreg\":true},\n"
           "{\"name\":\"big\",\"asize\":5000000000,\"dsize\":5000003584,\"mtime\":86400},\n"
           "[{\"name\":\"empty\",\"asize\":4096,\"dsize\":4096}]]]\n";
}

// What `write` puts into a file.
inline QByteArray written(const std::function<bool(std::FILE*)>& write)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    if (!out || !write(out.get()) || std::fflush(out.get()) != 0)
        qFatal("cannot write a fixture");
    QByteArray bytes(std::ftell(out.get()), '\0');
    std::rewind(out.get());
    if (std::fread(bytes.data(), 1, std::size_t(bytes.size()), out.get()) !=
        std::size_t(bytes.size()))
        qFatal("cannot read a fixture back");
    return bytes;
}

// The bytes of `tree` as a binary scan file.
inline QByteArray binaryBytes(const FolderTree& tree, const BinaryScanHeader& header)
{
    return written([&](std::FILE* out) { return writeBinaryScan(out, tree, header); });
}

// A mapped-like view of a copy of `bytes`, aligned as a mapping is.
inline BinaryScanResult openBytes(const QByteArray& bytes)
{
    const std::size_t words = (std::size_t(bytes.size()) + 7) / 8;
    std::shared_ptr<std::uint64_t[]> copy(new std::uint64_t[words == 0 ? 1 : words]);
    std::memcpy(copy.get(), bytes.constData(), std::size_t(bytes.size()));
    const std::span<const char> view(reinterpret_cast<const char*>(copy.get()),
                                     std::size_t(bytes.size()));
    return BinaryScanReader::fromBytes(std::shared_ptr<const void>(copy, copy.get()), view,
                                       "damaged.dmscan");
}

// The export the tree gives, by the writer everything shares.
inline QByteArray jsonOf(const FolderTree& tree, const std::string& rootPath)
{
    return written(
        [&](std::FILE* out) { return NcduJsonWriter(out).write(tree, rootPath, 1700000000); });
}

} // namespace BinaryScanFixture
